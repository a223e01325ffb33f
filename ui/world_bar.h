#pragma once
// A small progress bar drawn in the world (the weapon's reload bar under the player): a dark track
// and a fill that grows from the left with value / maximum.
#include <memory>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

class WorldBar : public eng::Component {
  ENG_COMPONENT(WorldBar)

 public:
  eng::Vec2 size{1.2f, 0.14f};  // world units
  eng::Color trackColor{0.10f, 0.13f, 0.20f, 0.75f};
  eng::Color fillColor{1.f, 0.79f, 0.24f, 1.f};
  int sortingOrder = 6;

  // Makes the track and fill renderers (once).
  void Build(std::shared_ptr<eng::Sprite> picture);
  void SetMaxValue(float max);
  void SetValue(float value);
  float maxValue() const { return max_; }
  float value() const { return value_; }
  // value / maximum, 0 to 1 (0 while the maximum is 0 or less).
  float fill() const;

 private:
  void Refresh();
  eng::Ref<eng::GameObject> fill_;
  float max_ = 1, value_ = 0;
};
