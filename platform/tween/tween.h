#pragma once
// Tweens: values and transforms moved over game time, and sequences of them, all updated by one
// central manager once per frame (the scene calls Tweens::Update after its timed sequences).
//
//   eng::Tweens::DOLocalMove(gun, recoilPos, 0.05f).SetEase(eng::Ease::OutFlash)
//       .SetLoops(2, eng::LoopType::Yoyo);
//   auto s = eng::Tweens::Sequence();
//   s.AppendCallback([&] { ShowHand(0); }).AppendInterval(0.2f)
//    .Append(eng::Tweens::DOMove(hand, end, 1.5f)).AppendInterval(1.f).SetLoops(-1);
//
// Timing
//   A tween waits out its delay, then starts: it reads its start value (a relative tween also
//   computes its end as start + the given value) and fires OnStart. It then plays `loops` passes of
//   `duration` seconds (-1: endlessly). Restart loops jump back to the start value at each pass;
//   Yoyo loops play every second pass backwards, tracing the ease in reverse. The delay is waited only
//   once, before the first pass. After the last pass the value is the end value (the start value for
//   an even number of Yoyo passes, and for the even-count flash eases) and OnComplete fires once.
//   A large dt runs through as many passes as it covers, in one Update. A zero-duration tween
//   completes on the first Update that reaches it (after its delay), even when dt is 0.
//   OnUpdate fires after each Update that moved the value.
//
// Handles
//   Tween and Sequence are small handles (a weak reference). They stay safe to use after the tween
//   has completed or was killed: operations then do nothing and the queries report it as inactive.
//   A default-constructed handle refers to nothing. Setters return the handle for chaining.
//
// Targets and links
//   SetTarget(p) tags a tween with any pointer so that Tweens::Kill(p) finds it; the transform
//   tweens use the Transform as target. SetLink(life) binds the tween to an object's lifetime: once
//   the object's LifeToken is gone or not alive, the tween is dropped on its next Update (or when a
//   sequence reaches it) without touching its target and without OnComplete.
//
// Sequences
//   A sequence lays tweens, intervals and callbacks on one timeline. Append puts a tween at the
//   current end of the sequence; Join puts it at the start time of the element added last (Append,
//   Join, Insert, interval or callback); Insert puts it at a given time. A child tween's slot is its
//   delay plus duration times loops; children must loop a finite number of times. The sequence's
//   duration is the end of its last element. Children are placed before the sequence starts; once a
//   sequence has started (or was killed), adding to it is refused with a log line and the tween
//   stays a free-running tween. A tween in a sequence is driven by the sequence only: Pause, Play,
//   SetLoops and SetDelay on it are ignored, Kill (and Tweens::Kill of its target) silences it for
//   the rest of the sequence. A child reads its start value the first time the sequence reaches it
//   and keeps it for every later pass.
//   A sequence's Restart loop puts every child back to its start value (latest child first) and
//   plays again; a Yoyo loop plays the whole timeline backwards. Callbacks fire whenever the play
//   position crosses them, in either direction; a callback at the very start of a pass fires on that
//   pass's first Update and one at the very end fires as the pass ends (at a Yoyo turn, once). At
//   equal times, elements play in the order they were added. A child's OnComplete fires
//   each time the sequence carries it to its end going forwards.
//   Sequences play at constant speed (no ease). To keep a pathological sequence from stalling a
//   frame, one Update plays at most kMaxPassesPerUpdate passes of it (the rest of dt is dropped).
//
// Kill
//   Kill() stops a tween where it is, silently. Kill(true) completes it first: a tween jumps to its
//   final value, a sequence plays on to its end at once (child values and the callbacks it crosses),
//   and then OnComplete fires. An endless tween or sequence completes its current pass (a tween goes
//   to its end value). A tween whose link is gone is only dropped, never completed.
//
// Re-entrancy
//   Callbacks may create, kill or complete any tween, including the one running. Tweens created
//   during an Update start on the next Update; killing a tween that has not been reached yet in the
//   current Update keeps it from running; nothing else is skipped. Tweens::Update called from inside
//   a callback is refused with a log line. Everything runs on the main thread.
#include <functional>
#include <memory>

#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/tween/eases.h"

namespace eng {

class Transform;

enum class LoopType {
  Restart,  // each pass starts again from the start value
  Yoyo,     // every second pass plays backwards, from the end value to the start value
};

namespace tween_detail {
struct Node;
}

// What a tween moves. Capture reads the start value when the tween starts (`relative`: the given
// end is an offset from it); Apply writes start + (end - start) * f for an eased fraction f.
class TweenBinding {
 public:
  virtual ~TweenBinding() = default;
  virtual void Capture(bool relative) = 0;
  virtual void Apply(float f) = 0;
};

// Operations shared by tweens and sequences.
template <class Self>
class TweenControl {
 public:
  // loops: the number of passes, -1 for endless (0 counts as 1). Below -1 is refused with a log line.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds waited before the start; only before the tween has started. Negative is refused.
  Self& SetDelay(float seconds);
  Self& OnStart(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnComplete(std::function<void()> fn);
  Self& SetTarget(const void* target);
  Self& SetLink(const std::shared_ptr<LifeToken>& life);
  Self& SetLink(std::weak_ptr<LifeToken> life);
  Self& SetLink(std::weak_ptr<void> owner);  // dropped once `owner` has expired
  Self& SetLink(const Object& object) { return SetLink(object.Life()); }
  Self& Pause();
  Self& Play();
  void Kill(bool complete = false);

  // Not yet completed or killed (a child: while its sequence runs and it was not killed).
  bool IsActive() const;
  // Active and not paused (a child: while its sequence is playing).
  bool IsPlaying() const;
  // The delay has passed and the start value was read.
  bool IsStarted() const;
  float Duration() const;  // one pass, seconds (a sequence: its timeline)
  float Delay() const;
  int Loops() const;  // -1 endless
  // Seconds into the current pass, and the passes completed so far (0 for a finished handle).
  float Elapsed() const;
  int CompletedLoops() const;
  const void* target() const;

 protected:
  TweenControl() = default;
  explicit TweenControl(std::weak_ptr<tween_detail::Node> n) : node_(std::move(n)) {}
  std::weak_ptr<tween_detail::Node> node_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  // The ease with its default parameters, or with explicit ones (see eases.h). A new tween has
  // Ease::Unset, which follows the default ease (Tweens::SetDefaultEase) as it is at each step.
  Tween& SetEase(Ease e);
  Tween& SetEase(Ease e, float overshoot, float period = 0);
  // The end value is an offset from the start value read at the start (only before the start).
  Tween& SetRelative(bool relative = true);
  Ease ease() const;

 private:
  friend class Tweens;
  friend class Sequence;
  explicit Tween(std::weak_ptr<tween_detail::Node> n) : TweenControl(std::move(n)) {}
};

class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& Insert(float atTime, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);

 private:
  friend class Tweens;
  explicit Sequence(std::weak_ptr<tween_detail::Node> n) : TweenControl(std::move(n)) {}
  bool Place(float at, Tween& t, const char* op);
};

class Tweens {
 public:
  static constexpr int kMaxPassesPerUpdate = 10000;

  // Advances every running tween by dt seconds of game time. Negative dt is refused.
  static void Update(float dt);
  // Kills every tween and sequence silently.
  static void KillAll();
  // Kills every tween and sequence whose target is `target` (children inside sequences included),
  // completing each first when asked. Returns how many were killed; a null target kills nothing.
  static int Kill(const void* target, bool complete = false);
  // Running tweens and sequences (a sequence counts once, with its children).
  static int ActiveCount();

  static void SetDefaultEase(Ease e) { eng::SetDefaultEase(e); }
  static Ease DefaultEase() { return eng::DefaultEase(); }

  // Value tweens. The getter is read once, at the start; the setter gets every new value. Null
  // functions give an empty handle and a log line; a negative duration counts as 0.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  // A tween of any binding (the transform tweens are built on it).
  static Tween Make(std::unique_ptr<TweenBinding> binding, float duration);

  static eng::Sequence Sequence();

  // Transform tweens (transform_tweens.cpp). Each targets the Transform and is linked to the life
  // of its object. Positions are world positions, Local... ones are relative to the parent; the X/Y
  // forms change that one axis only, so they combine with other tweens on the other axis. Rotations
  // are Euler degrees interpolated as plain numbers: 350 to 10 turns back through 180.
  static Tween DOMove(Transform& t, Vec3 end, float duration);
  static Tween DOMoveX(Transform& t, float end, float duration);
  static Tween DOMoveY(Transform& t, float end, float duration);
  static Tween DOLocalMove(Transform& t, Vec3 end, float duration);
  static Tween DOLocalMoveX(Transform& t, float end, float duration);
  static Tween DOLocalMoveY(Transform& t, float end, float duration);
  static Tween DOScale(Transform& t, Vec3 end, float duration);  // local scale
  static Tween DOScale(Transform& t, float end, float duration);
  static Tween DORotate(Transform& t, Vec3 euler, float duration);       // world Euler angles
  static Tween DOLocalRotate(Transform& t, Vec3 euler, float duration);  // local Euler angles
};

}  // namespace eng
