/*
 * Keeps the size, density and insets of the drawable surface and derives from them the 9:16 play
 * area that the coordinate conversions use. SetDrawableSize is the way in for new values: it
 * stores them and recomputes the play area at once, so the getters and conversions agree with each
 * other. Screen positions worked out before a resize may therefore map elsewhere after it.
 */
#include "platform/window/screen.h"
#include "platform/core/process_state.h"

#include <algorithm>

namespace eng {
namespace {
float g_drawW = Screen::kDefaultWidth, g_drawH = Screen::kDefaultHeight, g_density = 1.f;
Insets g_safe;
Rect g_game{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};

// Left and top are clamped first, then right and bottom against what remains, so at least one
// pixel is left each way. Width 100 with insets 80 and 50 gives a right inset of 19 and a width of
// 1.
Rect SafeRect() {
  float l = std::clamp(g_safe.left, 0.f, g_drawW - 1), t = std::clamp(g_safe.top, 0.f, g_drawH - 1);
  float r = std::clamp(g_safe.right, 0.f, g_drawW - 1 - l), b = std::clamp(g_safe.bottom, 0.f, g_drawH - 1 - t);
  return {l, t, g_drawW - l - r, g_drawH - t - b};
}

void Recompute() {
  // The largest 9:16 rectangle that fits the safe area, in its middle; whole pixels so that edges
  // stay crisp.
  const Rect safe = SafeRect();
  float w = safe.w, h = safe.h;
  // A 1920x1080 surface without insets gives 607.5x1080, rounded to 608x1080 and placed at x =
  // floor(1312 / 2) = 656.
  float gw = std::min(w, h * Screen::kAspect);
  float gh = gw / Screen::kAspect;
  // Dividing by the aspect can land a hair above h through float rounding; this pulls the height
  // back to the limit.
  if (gh > h) {
    gh = h;
    gw = h * Screen::kAspect;
  }
  gw = std::max(1.f, std::round(gw));
  gh = std::max(1.f, std::round(gh));
  g_game = {safe.x + std::floor((w - gw) * 0.5f), safe.y + std::floor((h - gh) * 0.5f), gw, gh};
}
}  // namespace

// Rectangles that do not meet give a width or height of 0 rather than a negative one, so Empty()
// holds for the result.
Rect Rect::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

float Rect::CoverScale(Vec2 c, const Rect& target) const {
  // Growing about c, each side moves out in proportion to its distance from c and must reach the
  // target's side.
  float s = 1.f;
  // With a side 40 from c and the target's side 60 from c, the scale must be 60 / 40 = 1.5; the
  // largest need of the four sides wins. The small threshold keeps a side at or beyond c out of
  // the division.
  auto need = [&s](float toTarget, float toSide) {
    if (toTarget > toSide && toSide > 1e-6f) s = std::max(s, toTarget / toSide);
  };
  need(c.x - target.x, c.x - x);
  need(target.xMax() - c.x, xMax() - c.x);
  need(c.y - target.y, c.y - y);
  need(target.yMax() - c.y, yMax() - c.y);
  return s;
}

float Screen::width() { return g_game.w; }
float Screen::height() { return g_game.h; }
Vec2 Screen::drawableSize() { return {g_drawW, g_drawH}; }
Rect Screen::drawableRect() { return {0, 0, g_drawW, g_drawH}; }
Rect Screen::gameRect() { return g_game; }
Rect Screen::safeRect() { return SafeRect(); }
Insets Screen::safeInsets() { return g_safe; }
float Screen::pixelDensity() { return g_density; }

// The y axis flips, so the offset is measured from the surface's bottom. For 540x1000 with a top
// inset of 40 the play area ends at 1000, giving y = 0: the spare 40 pixels lie above it.
Rect Screen::surfaceInScreen() { return {-g_game.x, g_game.yMax() - g_drawH, g_drawW, g_drawH}; }

void Screen::SetDrawableSize(float w, float h, float density, Insets safe) {
  // A size of at least 1 keeps the clamps in SafeRect from getting an upper bound below 0.
  g_drawW = std::max(1.f, w);
  g_drawH = std::max(1.f, h);
  g_density = density > 0 ? density : 1.f;
  g_safe = safe;
  Recompute();
}

Vec2 Screen::WindowToScreen(Vec2 p) { return DrawableToScreen(p * g_density); }

Vec2 Screen::ScreenToDrawable(Vec2 s) { return {g_game.x + s.x, g_game.y + g_game.h - s.y}; }
Vec2 Screen::DrawableToScreen(Vec2 d) { return {d.x - g_game.x, g_game.y + g_game.h - d.y}; }

Affine2 Screen::ScreenToDrawableMatrix() { return {1, 0, 0, -1, g_game.x, g_game.y + g_game.h}; }

}  // namespace eng

ENG_RESETS("g_drawW g_game g_safe",
           [] { eng::Screen::SetDrawableSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight); });
