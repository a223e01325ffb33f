/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. A press
 * or drag becomes a fraction along the bar and passes through SetNormalizedValue and SetValue, so
 * it is clamped, drawn and announced like a value set from code. LateUpdate redraws when the
 * fraction differs from the one last drawn.
 */
#include "platform/ui/slider.h"

#include "platform/ui/rect_transform.h"

namespace eng {

// shown_ stays at -1, which no fraction equals, so the copy cannot be mistaken for already drawn.
Slider::Slider(const Slider& o)
    : Selectable(o),
      IDragHandler(o),
      IInitializePotentialDragHandler(o),
      fillRect(o.fillRect),
      handleRect(o.handleRect),
      direction(o.direction),
      wholeNumbers(o.wholeNumbers),
      min_(o.min_),
      max_(o.max_),
      value_(o.value_) {}

float Slider::Clamp(float v) const {
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// Moving a bound can move the value and so call the listeners: raising the minimum from 0 to 2
// turns a value of 1 into 2.
void Slider::SetMinValue(float v) {
  min_ = v;
  SetValue(value_);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  SetValue(value_);
}

// Clamped again on reading, because wholeNumbers is a public field and may be switched on after
// value_ was stored.
float Slider::value() const { return Clamp(value_); }

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

// The range may run backwards: with min 10 and max 0, a value of 2.5 gives -7.5 / -10 = 0.75.
float Slider::normalizedValue() const {
  if (max_ == min_) return 0.f;
  return Clamp01((value() - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) { SetValue(Lerp(min_, max_, Clamp01(n))); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  shown_ = n;
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // At 0.3 a reversed fill spans 0.7 to 1, and the handle stands at 0.7.
    if (reversed)
      (axis ? mn.y : mn.x) = 1 - n;
    else
      (axis ? mx.y : mx.x) = n;
    if (f->anchorMin() != mn || f->anchorMax() != mx) f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = handleRect.get()) {
    float p = reversed ? 1 - n : n;
    Vec2 mn = axis ? Vec2{0, p} : Vec2{p, 0}, mx = axis ? Vec2{1, p} : Vec2{p, 1};
    if (h->anchorMin() != mn || h->anchorMax() != mx) h->SetAnchors(mn, mx);
  }
}

void Slider::FollowPointer(Vec2 screen) {
  // The pointer's place along the fill's parent (the bar), else along the slider itself.
  RectTransform* area = nullptr;
  // The fill's own rectangle changes with the value, so its parent is the ruler. With r.x -100 and
  // r.w 200, a local x of 50 gives 0.75, or 0.25 when reversed.
  if (RectTransform* f = fillRect.get())
    if (GameObject* p = f->gameObject()->parent()) area = p->GetComponent<RectTransform>();
  if (!area) area = GetComponent<RectTransform>();
  if (!area) return;
  Rect r = area->rect();
  Vec2 l = area->ScreenToLocal(screen);
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float n = horizontal ? (r.w > 0 ? (l.x - r.x) / r.w : 0) : (r.h > 0 ? (l.y - r.y) / r.h : 0);
  SetNormalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (interactable()) FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (interactable()) FollowPointer(e.position);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  if (normalizedValue() != shown_) UpdateVisuals();
}

}  // namespace eng
