/*
 * Turns linear progress into eased progress with plain arithmetic, one case per ease. Ease::Unset
 * is resolved to the shared default first, then progress is clamped (NaN counts as 0) and the four
 * flash eases go on to FlashValue. The default is looked up at each evaluation, so changing it
 * also bends tweens already running with Unset. It never holds Unset itself, since SetDefaultEase
 * refuses that value.
 */
#include "platform/tween/eases.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace eng {
namespace {

Ease g_default = Ease::OutQuad;

float InOutQuad(float t) {
  if (t < 0.5f) return 2 * t * t;
  float r = 2 - 2 * t;
  return 1 - r * r / 2;
}

float FlashValue(Ease e, float t, float overshoot, float period) {
  // The cap of 1e6 keeps the cast to int in range; NaN, infinity and counts below 1 give a single
  // pass.
  int n = std::isfinite(overshoot) && overshoot >= 1 ? static_cast<int>(std::min(overshoot, 1e6f)) : 1;
  float d = std::isfinite(period) ? std::clamp(period, 0.f, 1.f) : 0.f;
  // At t = 1 the product equals n, so the cap stays in the last pass with u = 1 instead of opening
  // another. OutFlash with n = 2 and d = 0 at t = 0.75: k = 1, u = 0.5, s = 0.75, and the way back
  // gives 0.25.
  int k = std::min(static_cast<int>(t * n), n - 1);
  float u = std::clamp(t * n - static_cast<float>(k), 0.f, 1.f);
  float s = u;
  switch (e) {
    case Ease::InFlash: s = u * u; break;
    case Ease::OutFlash: s = 1 - (1 - u) * (1 - u); break;
    case Ease::InOutFlash: s = InOutQuad(u); break;
    default: break;
  }
  float w = (k % 2 == 0) ? s : 1 - s;
  float a = 1 - d * t;
  return (n % 2 == 0) ? a * w : 1 - a * (1 - w);
}

}  // namespace

float DefaultOvershoot(Ease e) { return e == Ease::OutBack ? kBackOvershoot : 0.f; }

float EaseValue(Ease e, float t) {
  // Resolved before DefaultOvershoot is asked, so a default of OutBack gets its own overshoot.
  if (e == Ease::Unset) e = g_default;
  return EaseValue(e, t, DefaultOvershoot(e), 0.f);
}

float EaseValue(Ease e, float t, float overshoot, float period) {
  if (e == Ease::Unset) e = g_default;
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) t = 1;
  switch (e) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float r = 1 - t;
      return 1 - r * r * r;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float r = 2 - 2 * t;
      return 1 - r * r * r / 2;
    }
    case Ease::OutBack: {
      // Gives the exact end even for a non-finite overshoot, which multiplied by r = 0 would be
      // NaN.
      if (t >= 1) return 1;
      float r = t - 1;
      return 1 + (overshoot + 1) * r * r * r + overshoot * r * r;
    }
    case Ease::InOutSine: return t >= 1 ? 1.f : (1 - eng::det::Cos(kPi * t)) / 2;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return FlashValue(e, t, overshoot, period);
  }
  return t;
}

void SetDefaultEase(Ease e) {
  if (e == Ease::Unset) {
    Log::Write("Tweens: the default ease cannot be Unset; it stays " + std::string(EaseName(g_default)));
    return;
  }
  g_default = e;
}

Ease DefaultEase() { return g_default; }

const char* EaseName(Ease e) {
  switch (e) {
    case Ease::Unset: return "Unset";
    case Ease::Linear: return "Linear";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InOutQuad: return "InOutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::InOutCubic: return "InOutCubic";
    case Ease::OutBack: return "OutBack";
    case Ease::InOutSine: return "InOutSine";
    case Ease::Flash: return "Flash";
    case Ease::InFlash: return "InFlash";
    case Ease::OutFlash: return "OutFlash";
    case Ease::InOutFlash: return "InOutFlash";
  }
  return "?";
}

}  // namespace eng
