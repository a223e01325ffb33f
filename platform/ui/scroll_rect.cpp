/*
 * Moves a content element inside a view by dragging, by leftover speed and by normalized position.
 * Each path measures both rectangles in the view's coordinates with Bounds, works out an offset
 * there and hands it to MoveContent, then calls Notify. OnBeginDrag records the starting places
 * that OnDrag measures from, and after OnEndDrag LateUpdate carries on with the velocity the drag
 * left. Clamping applies to drags and inertia, not to positions set by value.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace eng {

// Copies the settings only: the velocity, a drag in progress and the listeners of onValueChanged
// are not carried over.
ScrollRect::ScrollRect(const ScrollRect& o)
    : Component(o),
      IInitializePotentialDragHandler(o),
      IBeginDragHandler(o),
      IDragHandler(o),
      IEndDragHandler(o),
      content(o.content),
      viewport(o.viewport),
      horizontal(o.horizontal),
      vertical(o.vertical),
      movementType(o.movementType),
      inertia(o.inertia),
      decelerationRate(o.decelerationRate) {}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(Rect& view, Rect& c) const {
  RectTransform* v = View();
  RectTransform* ct = content.get();
  if (!v || !ct) return false;
  view = v->rect();
  // Content to world to view. All four corners are mapped, so scaled or turned content still gets
  // an upright rectangle around it.
  Affine2 toView = v->gameObject()->transform().WorldMatrix().Inverse() * ct->gameObject()->transform().WorldMatrix();
  Rect r = ct->rect();
  Vec2 p[4] = {toView.Apply({r.x, r.y}), toView.Apply({r.xMax(), r.y}), toView.Apply({r.xMax(), r.yMax()}),
               toView.Apply({r.x, r.yMax()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, p[i].x);
    x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y);
    y1 = std::max(y1, p[i].y);
  }
  c = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

float ScrollRect::NormalizedOn(int axis) const {
  Rect view, c;
  if (!Bounds(view, c)) return 0;
  float vmin = axis ? view.y : view.x, vs = axis ? view.h : view.w;
  float cmin = axis ? c.y : c.x, cs = axis ? c.h : c.w;
  // Content no longer than the view has no range to divide by, so the answer is just one end or
  // the other.
  if (cs <= vs) return vmin > cmin ? 1.f : 0.f;
  // With the view from 0 to 100 and the content from -50 to 250, this is 50 / 200 = 0.25.
  return (vmin - cmin) / (cs - vs);
}

void ScrollRect::SetNormalizedOn(int axis, float v) {
  Rect view, c;
  if (!Bounds(view, c)) return;
  float vmin = axis ? view.y : view.x, vs = axis ? view.h : view.w;
  float cmin = axis ? c.y : c.x, cs = axis ? c.h : c.w;
  // NormalizedOn solved for the content's start edge: in that same example, 0.25 puts it at 0 -
  // 0.25 * 200 = -50.
  float want = vmin - v * (cs - vs);
  float d = want - cmin;
  if (std::fabs(d) < 1e-5f) return;
  MoveContent(axis ? Vec2{0, d} : Vec2{d, 0});
  Notify();
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedOn(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedOn(1); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }

void ScrollRect::MoveContent(Vec2 d) {
  RectTransform* v = View();
  RectTransform* ct = content.get();
  if (!v || !ct) return;
  // View coordinates to the content's parent's coordinates.
  Vec2 world = v->gameObject()->transform().WorldMatrix().ApplyVector(d);
  Transform& t = ct->gameObject()->transform();
  // Without a parent, local coordinates are world coordinates, so the offset is used unchanged.
  Vec2 local = t.parent() ? t.parent()->WorldMatrix().Inverse().ApplyVector(world) : world;
  Vec3 lp = t.localPosition();
  t.SetLocalPosition({lp.x + local.x, lp.y + local.y, lp.z});
}

Vec2 ScrollRect::ClampOffset(Vec2 d) const {
  if (movementType != MovementType::Clamped) return d;
  Rect view, c;
  if (!Bounds(view, c)) return d;
  auto clampAxis = [](float delta, float vmin, float vs, float cmin, float cs) {
    if (cs <= vs) return vmin - cmin;      // smaller than the view: held at the start edge
    float lo = vmin + vs - cs, hi = vmin;  // where the content's start edge may go
    // Gives back only the part of the offset that fits. With a view from 0 to 100 and content 300
    // long starting at -190, lo is -200, so a delta of -30 is cut to -10.
    return std::clamp(cmin + delta, lo, hi) - cmin;
  };
  return {clampAxis(d.x, view.x, view.w, c.x, c.w), clampAxis(d.y, view.y, view.h, c.y, c.h)};
}

void ScrollRect::Notify() { onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()}); }

// Stops a running glide without waiting for a drag to begin.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = View();
  if (!v || !content) return;
  dragging_ = true;
  velocity = {};
  // From where the pointer went down, so the content stays under the finger.
  pointerStart_ = v->ScreenToLocal(e.pressPosition);
  Rect view, c;
  Bounds(view, c);
  contentStart_ = {c.x, c.y};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_) return;
  RectTransform* v = View();
  Rect view, c;
  if (!v || !Bounds(view, c)) return;
  Vec2 offset = v->ScreenToLocal(e.position) - pointerStart_;
  // The target is counted from the start of the drag, not added up per frame, so rounding and
  // clamping do not build up. An axis that is switched off aims at its present place.
  Vec2 target{horizontal ? contentStart_.x + offset.x : c.x, vertical ? contentStart_.y + offset.y : c.y};
  Vec2 d = ClampOffset({target.x - c.x, target.y - c.y});
  if (d.x == 0 && d.y == 0) return;
  MoveContent(d);
  float dt = Time::unscaledDeltaTime();
  // Taken from the clamped movement, so the speed matches what the content really did. A frame
  // with no elapsed time keeps the earlier value.
  if (dt > 0) velocity = d / dt;
  Notify();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (dragging_ || !inertia || (velocity.x == 0 && velocity.y == 0)) return;
  float dt = Time::unscaledDeltaTime();
  // decelerationRate is the share of speed left after one second, whatever the frame rate: at 0.1,
  // a speed of 100 falls to 10.
  velocity = velocity * eng::det::Pow(decelerationRate, dt);
  if (velocity.Length() < 1.f) {
    velocity = {};
    return;
  }
  Vec2 d = ClampOffset({horizontal ? velocity.x * dt : 0, vertical ? velocity.y * dt : 0});
  // Nothing is left to move once clamping cancels the whole step, so the glide ends here and
  // listeners are not called.
  if (d.x == 0 && d.y == 0) {
    velocity = {};
    return;
  }
  MoveContent(d);
  Notify();
}

}  // namespace eng
