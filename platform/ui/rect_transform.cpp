/*
 * Works out an element's rectangle and place from its anchors, pivot and size delta, and converts
 * between its own, world and screen coordinates. Sizes are computed up the parent chain on each
 * call, while the position lives in the Transform. The setters of anchors, pivot and size
 * therefore go through KeepLayout, which reads the anchored positions before the change and writes
 * them back after it. The screen functions look up the root canvas to learn how its world is seen.
 */
#include "platform/ui/rect_transform.h"

#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace eng {

Rect RectTransform::ParentRect() const {
  GameObject* p = gameObject()->parent();
  RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
  return prt ? prt->rect() : Rect{};
}

Vec2 RectTransform::AnchorReference(const Rect& pr) const {
  // The pivot's share of the way between the anchors. With anchors 0 and 1, pivot 0.5 and a parent
  // from -100 to 100, the reference is 0.
  Vec2 a{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.x + pr.w * a.x, pr.y + pr.h * a.y};
}

Vec2 RectTransform::size() const {
  Rect pr = ParentRect();
  return {(anchorMax_.x - anchorMin_.x) * pr.w + sizeDelta_.x, (anchorMax_.y - anchorMin_.y) * pr.h + sizeDelta_.y};
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  // The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchoredPosition() const {
  Vec3 lp = gameObject()->transform().localPosition();
  Vec2 ref = AnchorReference(ParentRect());
  return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Transform& t = gameObject()->transform();
  Vec2 ref = AnchorReference(ParentRect());
  t.SetLocalPosition({ref.x + p.x, ref.y + p.y, t.localPosition().z});
}

template <class F>
void RectTransform::KeepLayout(F change) {
  // Every element whose layout hangs on this one, parents before children.
  std::vector<std::pair<RectTransform*, Vec2>> keep;
  keep.emplace_back(this, anchoredPosition());
  // The list grows while it is walked, so it is read by index; appending could leave an iterator
  // or reference dangling. A child without a RectTransform ends its branch.
  for (size_t i = 0; i < keep.size(); ++i) {
    GameObject* o = keep[i].first->gameObject();
    for (int c = 0; c < o->childCount(); ++c)
      if (auto* rt = o->GetChild(c)->GetComponent<RectTransform>()) keep.emplace_back(rt, rt->anchoredPosition());
  }
  change();
  // The saved positions are applied against the new rectangles. For a child anchored 10 inside the
  // right edge of a centred parent, widening the parent from 200 to 300 moves its local x from 90
  // to 140.
  for (auto& [rt, pos] : keep) rt->SetAnchoredPosition(pos);
}

void RectTransform::SetAnchorMin(Vec2 a) {
  KeepLayout([&] { anchorMin_ = a; });
}
void RectTransform::SetAnchorMax(Vec2 a) {
  KeepLayout([&] { anchorMax_ = a; });
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  KeepLayout([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}
void RectTransform::SetPivot(Vec2 p) {
  KeepLayout([&] { pivot_ = p; });
}
void RectTransform::SetSizeDelta(Vec2 s) {
  if (s == sizeDelta_) return;
  KeepLayout([&] { sizeDelta_ = s; });
}

void RectTransform::SetSize(Vec2 s) {
  Rect pr = ParentRect();
  SetSizeDelta({s.x - (anchorMax_.x - anchorMin_.x) * pr.w, s.y - (anchorMax_.y - anchorMin_.y) * pr.h});
}

void RectTransform::Place(Vec2 anchor, Vec2 pivot, Vec2 sz, Vec2 pos) {
  KeepLayout([&] {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    sizeDelta_ = sz;
  });
  // KeepLayout has just put the old anchored position back, so the new one has to be set after it.
  SetAnchoredPosition(pos);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  KeepLayout([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // Margins of 10 left and 30 right in a parent 200 wide give a width of 160; at pivot 0.5 the
    // position set below is 5 - 15 = -10.
    sizeDelta_ = {-(left + right), -(bottom + top)};
  });
  // The pivot sits where the inset rectangle puts it.
  SetAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  Rect r = rect();
  const Affine2& m = gameObject()->transform().WorldMatrix();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.y});
}

namespace {
// The root canvas above an element (null when there is none).
const Canvas* RootCanvas(const GameObject* o) {
  const Canvas* root = nullptr;
  // The walk does not stop at the first canvas, so with nested canvases the topmost one wins.
  for (; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) root = c;
  return root;
}
Rect Bounds(const Vec2* c, int n) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

bool RectTransform::ScreenToWorld(Vec2 screen, Vec2& out) const {
  const Canvas* c = RootCanvas(gameObject());
  if (!c) {
    out = screen;
    return true;
  }
  return c->ScreenToCanvasWorld(screen, out);
}

Rect RectTransform::ScreenRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  const Canvas* canvas = RootCanvas(gameObject());
  // The corners are projected before the bounds are taken. Without a view camera, world
  // coordinates already count as screen pixels.
  if (Camera* cam = canvas ? canvas->ViewCamera() : nullptr)
    for (Vec2& p : c) p = cam->WorldToScreenPoint(p).xy();
  return Bounds(c, 4);
}

Rect RectTransform::WorldRect() const {
  Vec2 c[4];
  GetWorldCorners(c);
  return Bounds(c, 4);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
  Vec2 w;
  // A failed conversion gives (0, 0), which is also the pivot's own place; callers that must tell
  // the two apart need ScreenToWorld.
  if (!ScreenToWorld(screen, w)) return {};
  return gameObject()->transform().WorldMatrix().Inverse().Apply(w);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  const Affine2& m = gameObject()->transform().WorldMatrix();
  // Must come before Inverse(): a matrix with no area has no inverse to take the point back
  // through.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;  // scaled to nothing
  Vec2 w;
  return ScreenToWorld(screen, w) && rect().Contains(m.Inverse().Apply(w));
}

}  // namespace eng
