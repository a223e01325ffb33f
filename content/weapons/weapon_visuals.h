#pragma once
// Small animations the weapon and projectile templates use: a steady spin, a pop that grows and
// fades (blasts, bursts, the black hole's vortex), a plane flying across the top of the field, and a
// flicker for flames.
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"

namespace content {

// Turns its object by `speed` degrees a second.
class SpinAnim : public eng::Component {
  ENG_COMPONENT(SpinAnim)
 public:
  float speed = 180;
  void Update() override;
};

// Each time its object is shown: grows from `fromScale` to `toScale` in `growTime`, stays, then fades
// out every picture in it over `fadeTime`, so that it is gone `growTime + holdTime + fadeTime` after
// it appeared.
class PopAnim : public eng::Component {
  ENG_COMPONENT(PopAnim)
 public:
  float fromScale = 0.2f, toScale = 1;
  float growTime = 0.15f, holdTime = 0.1f, fadeTime = 0.3f;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Sequence seq_;
  // The pictures' own colours, read the first time it is shown.
  std::vector<std::pair<eng::Ref<eng::Component>, eng::Color>> colors_;
};

// Flies its first child from the left edge of the screen to the right edge at height `y` in
// `duration` seconds, once, each time its object is shown.
class PlaneFlyBy : public eng::Component {
  ENG_COMPONENT(PlaneFlyBy)
 public:
  float y = 5.2f;
  float duration = 1.0f;
  void OnEnable() override;
};

// Pulses its object's scale between `minScale` and `maxScale`, `rate` times a second.
class FlickerAnim : public eng::Component {
  ENG_COMPONENT(FlickerAnim)
 public:
  float minScale = 0.9f, maxScale = 1.1f, rate = 8;
  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace content
