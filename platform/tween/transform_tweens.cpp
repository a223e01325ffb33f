// The transform tweens of Tweens: moves, scales and rotations of a scene object's Transform.
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"

namespace eng {
namespace {

enum class Prop { Position, LocalPosition, LocalScale, Euler, LocalEuler };
// Which components the tween writes; the others keep whatever they hold at each step.
enum Axes : unsigned { kX = 1, kY = 2, kZ = 4, kXYZ = 7 };

// Blends one property of a Transform from the value captured at the start to the target. It keeps
// a plain pointer and owns nothing, so the link set in MakeTransformTween is what ends the tween
// once the object's life token is no longer alive.
class TransformBinding : public TweenBinding {
 public:
  TransformBinding(Transform& t, Prop prop, Vec3 end, unsigned axes)
      : t_(&t), prop_(prop), axes_(axes), end_(end), to_(end) {}

  // Runs when the tween starts, not when it is made, so the start value is the one after any
  // delay.
  void Capture(bool relative) override {
    from_ = Read();
    to_ = relative ? from_ + end_ : end_;
  }

  void Apply(float f) override {
    // A partial tween reads the property again each time, so an X tween and a Y tween can run on
    // one object together. DOMoveX from 2 to 6 at f = 0.25 writes x = 3 and leaves y and z as
    // read.
    Vec3 v = (axes_ == kXYZ) ? Vec3{} : Read();
    Vec3 w = from_ * (1 - f) + to_ * f;
    if (axes_ & kX) v.x = w.x;
    if (axes_ & kY) v.y = w.y;
    if (axes_ & kZ) v.z = w.z;
    Write(v);
  }

 private:
  Vec3 Read() const {
    switch (prop_) {
      case Prop::Position: return t_->position();
      case Prop::LocalPosition: return t_->localPosition();
      case Prop::LocalScale: return t_->localScale();
      case Prop::Euler: return t_->eulerAngles();
      case Prop::LocalEuler: return t_->localEulerAngles();
    }
    return {};
  }
  void Write(Vec3 v) {
    switch (prop_) {
      case Prop::Position: t_->SetPosition(v); break;
      case Prop::LocalPosition: t_->SetLocalPosition(v); break;
      case Prop::LocalScale: t_->SetLocalScale(v); break;
      case Prop::Euler: t_->SetEulerAngles(v); break;
      case Prop::LocalEuler: t_->SetLocalEulerAngles(v); break;
    }
  }

  Transform* t_;
  Prop prop_;
  unsigned axes_;
  Vec3 end_, from_, to_;
};

// The Transform's address serves as the target, so Tweens::Kill(&t) finds the tween. Without a
// game object no link is set, and the Transform must then outlive the tween.
Tween MakeTransformTween(Transform& t, Prop prop, Vec3 end, unsigned axes, float duration) {
  Tween tw = Tweens::Make(std::make_unique<TransformBinding>(t, prop, end, axes), duration);
  tw.SetTarget(&t);
  if (GameObject* go = t.gameObject()) tw.SetLink(go->Life());
  return tw;
}

}  // namespace

Tween Tweens::DOMove(Transform& t, Vec3 end, float duration) {
  return MakeTransformTween(t, Prop::Position, end, kXYZ, duration);
}
// The zeros never reach the Transform, because the mask lets only x through.
Tween Tweens::DOMoveX(Transform& t, float end, float duration) {
  return MakeTransformTween(t, Prop::Position, {end, 0, 0}, kX, duration);
}
Tween Tweens::DOMoveY(Transform& t, float end, float duration) {
  return MakeTransformTween(t, Prop::Position, {0, end, 0}, kY, duration);
}
Tween Tweens::DOLocalMove(Transform& t, Vec3 end, float duration) {
  return MakeTransformTween(t, Prop::LocalPosition, end, kXYZ, duration);
}
Tween Tweens::DOLocalMoveX(Transform& t, float end, float duration) {
  return MakeTransformTween(t, Prop::LocalPosition, {end, 0, 0}, kX, duration);
}
Tween Tweens::DOLocalMoveY(Transform& t, float end, float duration) {
  return MakeTransformTween(t, Prop::LocalPosition, {0, end, 0}, kY, duration);
}
Tween Tweens::DOScale(Transform& t, Vec3 end, float duration) {
  return MakeTransformTween(t, Prop::LocalScale, end, kXYZ, duration);
}
Tween Tweens::DOScale(Transform& t, float end, float duration) {
  return MakeTransformTween(t, Prop::LocalScale, {end, end, end}, kXYZ, duration);
}
// Each angle is blended as a plain number: from 350 to 10 the halfway value is 180.
Tween Tweens::DORotate(Transform& t, Vec3 euler, float duration) {
  return MakeTransformTween(t, Prop::Euler, euler, kXYZ, duration);
}
Tween Tweens::DOLocalRotate(Transform& t, Vec3 euler, float duration) {
  return MakeTransformTween(t, Prop::LocalEuler, euler, kXYZ, duration);
}

}  // namespace eng
