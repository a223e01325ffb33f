#pragma once
// A dimming layer with a rectangular hole over a target element. It draws everywhere in its own
// rectangle except the hole; it catches the pointer there too, and lets it through inside the hole,
// so the element under the hole works as usual. With no target there is no hole.
#include "platform/ui/graphic.h"

namespace eng {

class HollowOutMask : public Graphic {
  ENG_COMPONENT(HollowOutMask)
 public:
  HollowOutMask() { color = {0, 0, 0, 0.7f}; }

  void SetTarget(RectTransform* target) { target_ = target; }
  RectTransform* target() const { return target_.get(); }
  // The hole on screen (the target's screen rectangle); false when there is none.
  bool Hole(Rect& out) const;

  bool Raycast(Vec2 screen) const override;
  void Draw(const UIDrawContext& ctx) override;

 private:
  Ref<RectTransform> target_;
};

}  // namespace eng
