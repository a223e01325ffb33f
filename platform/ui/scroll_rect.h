#pragma once
// A view onto content larger than itself: dragging moves the content (kept inside the view when
// clamped), and the normalised position says where the view is (0: content's left or bottom edge in
// view, 1: its right or top edge). The content should be a child of the viewport.
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  ENG_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Clamped };
  ScrollRect() = default;
  ScrollRect(const ScrollRect& o);

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // this element when empty
  bool horizontal = true, vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = false;
  float decelerationRate = 0.135f;  // velocity kept after one second
  Vec2 velocity;                    // reference pixels per second, while gliding

  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity = {}; }

  UIEvent<Vec2> onValueChanged;  // the normalised position after a move

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // The view's and the content's rectangles in the view's coordinates.
  bool Bounds(Rect& view, Rect& contentRect) const;
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float v);
  // Moves the content by `delta` (view coordinates).
  void MoveContent(Vec2 delta);
  Vec2 ClampOffset(Vec2 delta) const;
  void Notify();

  bool dragging_ = false;
  Vec2 pointerStart_, contentStart_;
};

}  // namespace eng
