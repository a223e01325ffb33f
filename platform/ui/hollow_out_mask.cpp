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

void HollowOutMask::Draw(const UIDrawContext&) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor();
  if (c.a <= 0) return;
  Rect all = rt->ScreenRect();
  Rect hole;
  std::vector<Rect> parts;
  if (!Hole(hole) || Rect::Intersect(all, hole).Empty()) {
    parts.push_back(all);
  } else {
    hole = Rect::Intersect(all, hole);
    parts.push_back({all.x, hole.yMax(), all.w, all.yMax() - hole.yMax()});  // above
    parts.push_back({all.x, all.y, all.w, hole.y - all.y});                    // below
    parts.push_back({all.x, hole.y, hole.x - all.x, hole.h});                  // left
    parts.push_back({hole.xMax(), hole.y, all.xMax() - hole.xMax(), hole.h});  // right
  }
  for (const Rect& p : parts) {
    if (p.Empty()) continue;
    Vec2 a = Screen::ScreenToDrawable({p.x, p.yMax()});
    Graphics::FillRect({a.x, a.y, p.w, p.h}, c);
  }
}

}  // namespace eng
