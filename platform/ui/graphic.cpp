/*
 * Supplies the default rectangle and hit test, which fall back to empty and false.
 */
#include "platform/ui/graphic.h"

namespace eng {

Rect Graphic::rect() const {
  auto* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

bool Graphic::Raycast(Vec2 screen) const {
  auto* rt = rectTransform();
  return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace eng
