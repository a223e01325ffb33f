#include "platform/window/screen.h"
#include "platform/core/process_state.h"

#include <algorithm>

namespace eng {
namespace {
float g_drawW = Screen::kDefaultWidth, g_drawH = Screen::kDefaultHeight, g_density = 1.f;
Rect g_game{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight};

void Recompute() {
  // The largest 9:16 rectangle that fits, centred; whole pixels so that edges stay crisp.
  float w = g_drawW, h = g_drawH;
  float gw = std::min(w, h * Screen::kAspect);
  float gh = gw / Screen::kAspect;
  if (gh > h) {
    gh = h;
    gw = h * Screen::kAspect;
  }
  gw = std::max(1.f, std::round(gw));
  gh = std::max(1.f, std::round(gh));
  g_game = {std::floor((w - gw) * 0.5f), std::floor((h - gh) * 0.5f), gw, gh};
}
}  // namespace

Rect Rect::Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

float Screen::width() { return g_game.w; }
float Screen::height() { return g_game.h; }
Vec2 Screen::drawableSize() { return {g_drawW, g_drawH}; }
Rect Screen::gameRect() { return g_game; }
float Screen::pixelDensity() { return g_density; }

void Screen::SetDrawableSize(float w, float h, float density) {
  g_drawW = std::max(1.f, w);
  g_drawH = std::max(1.f, h);
  g_density = density > 0 ? density : 1.f;
  Recompute();
}

Vec2 Screen::WindowToScreen(Vec2 p) { return DrawableToScreen(p * g_density); }

Vec2 Screen::ScreenToDrawable(Vec2 s) { return {g_game.x + s.x, g_game.y + g_game.h - s.y}; }
Vec2 Screen::DrawableToScreen(Vec2 d) { return {d.x - g_game.x, g_game.y + g_game.h - d.y}; }

Affine2 Screen::ScreenToDrawableMatrix() { return {1, 0, 0, -1, g_game.x, g_game.y + g_game.h}; }

}  // namespace eng

ENG_RESETS("g_drawW g_game",
           [] { eng::Screen::SetDrawableSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight); });
