#pragma once
// What an interface element shows and what catches the pointer: the base of images, texts and the
// hollow-out mask. Elements draw in hierarchy order (parents before children, earlier siblings
// first); the one drawn last is the nearest.
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/screen.h"

namespace eng {

struct UIDrawContext {
  Affine2 localToDrawable;  // the element's own coordinates to drawable pixels
  float pixelScale = 1.f;   // screen pixels per reference pixel (the canvas scale)
  // What to draw, in the element's own coordinates: its rectangle, carried on to the window's edges
  // for an element that bleeds (Graphic::bleed).
  Rect rect;
};

// Where an element is drawn when the window is larger than the play area (a taller phone, a tablet,
// a desktop window of another shape): the interface is laid out in the play area, and only its
// backgrounds reach beyond it.
enum class Bleed {
  None,   // inside the play area only (controls, texts, panels)
  Edges,  // each side that lies on the play area's edge is carried on to the window's edge: a band
          // along the top or bottom, a dimming shade, a page that fills the screen
  Cover,  // grown about the play area's middle until the play area would cover the window: a
          // picture that must keep its shape (all the elements of one backdrop grow as one)
};

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic& o) : Component(o), color(o.color), raycastTarget(o.raycastTarget), bleed(o.bleed) {}

  Color color = Color::White();
  // Whether the element catches the pointer.
  bool raycastTarget = true;
  // On an overlay canvas and outside any mask: whether it is drawn beyond the play area. Only the
  // drawing reaches out; the pointer is caught inside the element's own rectangle.
  Bleed bleed = Bleed::None;
  // Multiplied into the colour by the element's button (its pressed and disabled looks).
  Color tint = Color::White();

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // The element's rectangle (empty without a RectTransform).
  Rect rect() const;

  virtual void Draw(const UIDrawContext& ctx) = 0;
  // Whether a screen point hits the element (its rectangle, unless a subclass says otherwise).
  virtual bool Raycast(Vec2 screen) const;

  Color DrawColor() const { return color * tint; }
};

// Clips what lies inside the element (its descendants, not itself) to its rectangle on screen, for
// drawing and for the pointer alike.
class Mask : public Component {
  ENG_COMPONENT(Mask)
};

}  // namespace eng
