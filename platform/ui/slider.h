#pragma once
// A bar with a value between a minimum and a maximum: its fill element stretches to the value and
// its handle (if any) sits at it. Interactable sliders follow the pointer; progress bars are sliders
// that are not interactable.
#include "platform/ui/button.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  ENG_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  Slider() = default;
  Slider(const Slider& o);

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float value() const;
  void SetValue(float v);  // calls onValueChanged when the value changes
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float n);

  UIEvent<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override {}
  void OnEnable() override;
  void LateUpdate() override;

  // Puts the fill and handle where the value says.
  void UpdateVisuals();

 private:
  float Clamp(float v) const;
  void FollowPointer(Vec2 screen);
  float min_ = 0, max_ = 1, value_ = 0;
  float shown_ = -1;
};

}  // namespace eng
