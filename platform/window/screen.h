#pragma once
// The screen the game sees: a 9:16 play area inside the window's drawable surface, as large as fits
// within the surface's safe area (clear of a phone's notch, rounded corners and home indicator), in
// the middle of it. Screen coordinates are pixels of that area with the origin at its bottom-left
// corner (y up), the same for the mouse, touches, the cameras and the user interface; the play
// field, its walls and the interface are laid out in it. What lies outside it (the margins of a
// taller, wider or notched surface) only shows the backgrounds that are drawn beyond the play area
// to the surface's edges. Drawable coordinates are the renderer's pixels of the whole surface,
// origin top-left (y down).
#include "platform/core/math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool Contains(const Rect& r) const { return r.x >= x && r.y >= y && r.xMax() <= xMax() && r.yMax() <= yMax(); }
  bool Empty() const { return w <= 0 || h <= 0; }
  static Rect Intersect(const Rect& a, const Rect& b);
  // The smallest scale, at least 1, about `center` that makes this rectangle cover `target` (a side
  // that does not reach past `center` cannot grow and is left as it is).
  float CoverScale(Vec2 center, const Rect& target) const;
};

// How far each edge of the drawable surface the play area must keep clear of, in drawable pixels.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool operator==(const Insets&) const = default;
};

class Screen {
 public:
  // The shape of the play area: 9 wide, 16 tall.
  static constexpr float kAspect = 9.f / 16.f;
  static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;

  // The play area in pixels.
  static float width();
  static float height();
  // The whole drawable surface (window pixels, HiDPI included).
  static Vec2 drawableSize();
  // The whole drawable surface as a rectangle (drawable coordinates: 0, 0, width, height).
  static Rect drawableRect();
  // The play area inside the drawable surface (drawable coordinates: origin top-left).
  static Rect gameRect();
  // The part of the surface the play area keeps to: the surface less its insets.
  static Rect safeRect();
  static Insets safeInsets();
  // The whole drawable surface in screen coordinates: the play area is (0, 0, width, height) inside it.
  static Rect surfaceInScreen();
  // Drawable pixels per window point (1 without HiDPI).
  static float pixelDensity();

  // Set by the window as it opens and resizes; tests set it directly. `safe` are the insets of the
  // safe area (none on the desktop).
  static void SetDrawableSize(float w, float h, float density = 1.f, Insets safe = {});

  // Window points (SDL mouse coordinates, top-left origin) to screen coordinates and back.
  static Vec2 WindowToScreen(Vec2 windowPoint);
  // Screen to drawable coordinates and back.
  static Vec2 ScreenToDrawable(Vec2 screen);
  static Vec2 DrawableToScreen(Vec2 drawable);
  // Affine map from screen coordinates to drawable coordinates (flips y).
  static Affine2 ScreenToDrawableMatrix();
};

}  // namespace eng
