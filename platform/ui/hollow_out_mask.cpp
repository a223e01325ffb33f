/*
 * Paints a tinted layer as up to four rectangles around a target's rectangle, and catches the
 * pointer everywhere in the element but there. Drawing takes the target's rectangle in canvas
 * world coordinates and hit tests take it in screen pixels; both ask for it on each call, so the
 * hole follows a moving target.
 */
#include "platform/ui/hollow_out_mask.h"

#include "platform/render/graphics.h"

namespace eng {

bool HollowOutMask::Hole(Rect& out) const {
  RectTransform* t = target_.get();
  if (!t) return false;
  out = t->ScreenRect();
  return true;
}

bool HollowOutMask::Raycast(Vec2 screen) const {
  if (!Graphic::Raycast(screen)) return false;
  Rect hole;
  return !(Hole(hole) && hole.Contains(screen));
}

namespace {
// The hole in the mask's own canvas coordinates.
bool HoleInWorld(const RectTransform* target, Rect& out) {
  if (!target) return false;
  out = target->WorldRect();
  return true;
}
}  // namespace

void HollowOutMask::Draw(const UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor();
  if (c.a <= 0) return;
  // Work in the canvas's world coordinates (screen pixels on an overlay), then map to drawable pixels.
  const Affine2& toWorld = gameObject()->transform().WorldMatrix();
  Affine2 toDrawable = ctx.localToDrawable * toWorld.Inverse();
  Vec2 lo = toWorld.Apply({ctx.rect.x, ctx.rect.y}), hi = toWorld.Apply({ctx.rect.xMax(), ctx.rect.yMax()});
  Rect all{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::fabs(hi.x - lo.x), std::fabs(hi.y - lo.y)};
  Rect hole;
  std::vector<Rect> parts;
  if (!HoleInWorld(target_.get(), hole) || Rect::Intersect(all, hole).Empty()) {
    parts.push_back(all);
  } else {
    // Cutting the hole to the layer keeps the four pieces inside it and their sizes from going
    // negative when the target sticks out.
    hole = Rect::Intersect(all, hole);
    // The side pieces are only as tall as the hole, so no pieces overlap and a translucent colour
    // is not blended twice. A 20 x 20 hole at (40, 40) in a 100 x 100 layer leaves 100 x 40 above
    // and below, 40 x 20 at each side.
    parts.push_back({all.x, hole.yMax(), all.w, all.yMax() - hole.yMax()});    // above
    parts.push_back({all.x, all.y, all.w, hole.y - all.y});                    // below
    parts.push_back({all.x, hole.y, hole.x - all.x, hole.h});                  // left
    parts.push_back({hole.xMax(), hole.y, all.xMax() - hole.xMax(), hole.h});  // right
  }
  for (const Rect& p : parts) {
    if (p.Empty()) continue;
    Vec2 a = toDrawable.Apply({p.x, p.y}), b = toDrawable.Apply({p.xMax(), p.yMax()});
    Graphics::FillRect({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, c);
  }
}

}  // namespace eng
