#pragma once
// The screen the game sees: a 9:16 play area letterboxed inside the window's drawable surface.
// Screen coordinates are pixels of that area with the origin at its bottom-left corner (y up), the
// same for the mouse, touches, the cameras and the user interface. Drawable coordinates are the
// renderer's pixels of the whole surface, origin top-left (y down), bars included.
#include "platform/core/math.h"

namespace eng {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const Rect&) const = default;
  float xMax() const { return x + w; }
  float yMax() const { return y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  static Rect Intersect(const Rect& a, const Rect& b);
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
  // The play area inside the drawable surface (drawable coordinates: origin top-left).
  static Rect gameRect();
  // Drawable pixels per window point (1 without HiDPI).
  static float pixelDensity();

  // Set by the window as it opens and resizes; tests set it directly.
  static void SetDrawableSize(float w, float h, float density = 1.f);

  // Window points (SDL mouse coordinates, top-left origin) to screen coordinates and back.
  static Vec2 WindowToScreen(Vec2 windowPoint);
  // Screen to drawable coordinates and back.
  static Vec2 ScreenToDrawable(Vec2 screen);
  static Vec2 DrawableToScreen(Vec2 drawable);
  // Affine map from screen coordinates to drawable coordinates (flips y).
  static Affine2 ScreenToDrawableMatrix();
};

}  // namespace eng
