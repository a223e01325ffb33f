#pragma once
// The layout of an interface element: anchors in its parent's rectangle, a pivot, a size and a
// position relative to the anchors, all in reference pixels of the 1080 x 1920 canvas.
//
// The object's Transform stays the truth for where the element is: its local position is the pivot's
// place in the parent's coordinates (origin at the parent's pivot), so tweens that move, scale or
// turn the transform move the element. anchoredPosition is derived from it. Changing an element's
// anchors, pivot or size keeps its own anchored position and those of the elements inside it, the
// way an anchored layout is expected to behave.
//
// Under an overlay canvas, world coordinates are screen pixels (origin bottom-left), so an element's
// world position is where it is on screen. Under a world canvas they are world units, seen through
// the canvas's camera; the screen-point functions below convert through it.
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/window/screen.h"

namespace eng {

class RectTransform : public Component {
  ENG_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 a);
  void SetAnchorMax(Vec2 a);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 p);
  void SetSizeDelta(Vec2 s);

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);
  // The element's size: (anchorMax - anchorMin) x the parent's size + sizeDelta.
  Vec2 size() const;
  // Sets sizeDelta so that the size becomes `s` with the current anchors.
  void SetSize(Vec2 s);

  // Everything at once: anchors at one point, pivot, size and position from that point.
  void Place(Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 anchoredPos = {});
  // Anchors at the parent's corners, inset by the given margins (reference pixels).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in the element's own coordinates (origin at the pivot).
  Rect rect() const;
  // Corners in world coordinates: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 out[4]) const;
  // The axis-aligned rectangle around the element in world coordinates (screen pixels on an overlay).
  Rect WorldRect() const;
  // The axis-aligned rectangle around the element on screen.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(Vec2 screen) const;
  // A screen point in the element's own coordinates.
  Vec2 ScreenToLocal(Vec2 screen) const;
  // A screen point in world coordinates of the element's canvas (itself on an overlay); false when a
  // world canvas has no camera.
  bool ScreenToWorld(Vec2 screen, Vec2& out) const;

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parent) const;
  // Runs `change`, keeping the anchored positions of this element and those inside it.
  template <class F>
  void KeepLayout(F change);

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100.f, 100.f};
};

}  // namespace eng
