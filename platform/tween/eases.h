#pragma once
// Easing curves for tweens. An ease maps the linear progress t of one pass (0 at the start, 1 at the
// end) to the fraction f of the way from the start value to the end value. Every ease gives f(0) = 0;
// every ease except the even-count flashes (below) gives f(1) = 1. OutBack overshoots past 1 before
// settling, so values briefly leave the start-end range.
//
// Formulas, t clamped to [0, 1]:
//   Linear      t
//   InQuad      t^2                     OutQuad    1 - (1 - t)^2        InOutQuad  2t^2 below 1/2,
//                                                                                  1 - (2 - 2t)^2 / 2 above
//   InCubic     t^3                     OutCubic   1 - (1 - t)^3        InOutCubic 4t^3 below 1/2,
//                                                                                  1 - (2 - 2t)^3 / 2 above
//   OutBack     1 + (s + 1)(t - 1)^3 + s(t - 1)^2, s = overshoot (default kBackOvershoot, a 10% overshoot)
//   InOutSine   (1 - cos(pi t)) / 2
//
// The flash family bounces the value between start and end. Parameters: overshoot = n, the number
// of passes (truncated to an integer; 0 or 1 mean a single pass), period = d, a decay in [0, 1]
// (clamped; 0 means no decay).
//   The n passes share the duration equally. Pass k (k = 0 .. n-1) runs over
//   t in [k/n, (k+1)/n] with local progress u = n t - k, shaped by
//     Flash       s(u) = u                    (constant speed)
//     InFlash     s(u) = u^2                  (accelerates into each turn)
//     OutFlash    s(u) = 1 - (1 - u)^2        (decelerates into each turn)
//     InOutFlash  s(u) = InOutQuad(u)
//   Even passes go towards the end, odd passes come back: w = s(u) for even k, w = 1 - s(u) for odd k.
//   The decay envelope is A(t) = 1 - d t. The value settles where the last pass ends:
//     n even (ends back at the start):  f = A(t) w
//     n odd  (ends at the end value):   f = 1 - A(t) (1 - w)
//   So with d = 0, f = w; with d > 0 the later swings away from the resting value shrink. An even
//   count therefore finishes at the start value (f(1) = 0), an odd count at the end value (f(1) = 1).
//   Example: OutFlash with n = 2 kicks out to the end value in the first half and comes back to the
//   start in the second half, slowing into both turns.
namespace eng {

enum class Ease {
  Unset,  // the default ease (OutQuad unless changed with SetDefaultEase)
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,
  InOutSine,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

constexpr float kBackOvershoot = 1.70158f;

// The overshoot an ease uses when none is given: kBackOvershoot for OutBack, 0 for the others.
float DefaultOvershoot(Ease e);

// f for progress t with the ease's own default parameters / with explicit ones (ignored by eases
// that take none). Ease::Unset evaluates the current default ease.
float EaseValue(Ease e, float t);
float EaseValue(Ease e, float t, float overshoot, float period);

// The ease that Ease::Unset stands for. Setting Ease::Unset is refused with a log line.
void SetDefaultEase(Ease e);
Ease DefaultEase();

const char* EaseName(Ease e);

}  // namespace eng
