#include "app/start_screen.h"

#include <algorithm>
#include <cmath>

#include "content/screens/screens.h"
#include "platform/render/graphics.h"
#include "platform/ui/canvas.h"
#include "platform/window/screen.h"

namespace app {
namespace {
using content::LoadingLook;
using eng::Color;
using eng::Rect;
using eng::Vec2;

// A picture's corners on its texture: u from left to right, v from its top row to its bottom one.
struct Uv {
  float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
};
Uv UvOf(const eng::Sprite& s) {
  const float tw = float(std::max(1, s.texture->width)), th = float(std::max(1, s.texture->height));
  // Sprites count their rows from the bottom up; the texture's v runs from its top.
  return {s.x / tw, (s.x + s.w) / tw, 1.f - (s.y + s.h) / th, 1.f - s.y / th};
}

SDL_Texture* TextureOf(const std::shared_ptr<eng::Sprite>& s) {
  return s && s->texture && s->w > 0 && s->h > 0 ? eng::Graphics::TextureFor(s->texture) : nullptr;
}

// `p` corners in the order top-left, top-right, bottom-right, bottom-left.
void Picture(const std::shared_ptr<eng::Sprite>& s, const Vec2 p[4], Color c) {
  SDL_Texture* tex = TextureOf(s);
  if (!tex) return;
  const Uv t = UvOf(*s);
  const Vec2 uv[4] = {{t.u0, t.vTop}, {t.u1, t.vTop}, {t.u1, t.vBottom}, {t.u0, t.vBottom}};
  eng::Graphics::Quad(tex, p, uv, eng::Graphics::ToSDL(c));
}

void Picture(const std::shared_ptr<eng::Sprite>& s, Rect r, Color c) {
  const Vec2 p[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
  Picture(s, p, c);
}

// A nine-sliced picture over `r` (drawable pixels, y down), its edges `scale` drawable pixels to a
// picture pixel, shrunk together where the rectangle is too small for them (as the interface's
// images do).
void Sliced(const eng::StyleKit::Slice& slice, Rect r, float scale, Color c) {
  SDL_Texture* tex = TextureOf(slice.sprite);
  if (!tex || r.w <= 0 || r.h <= 0) return;
  const eng::Sprite& s = *slice.sprite;
  float l = slice.border.left * scale, rr = slice.border.right * scale;
  float t = slice.border.top * scale, b = slice.border.bottom * scale;
  if (l + rr > r.w && l + rr > 0) {
    const float k = r.w / (l + rr);
    l *= k;
    rr *= k;
  }
  if (t + b > r.h && t + b > 0) {
    const float k = r.h / (t + b);
    t *= k;
    b *= k;
  }
  const Uv uv = UvOf(s);
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {r.y, r.y + t, r.yMax() - b, r.yMax()};
  const float fu[4] = {0, slice.border.left / s.w, 1 - slice.border.right / s.w, 1};
  const float fv[4] = {0, slice.border.top / s.h, 1 - slice.border.bottom / s.h, 1};
  const SDL_Color sc = eng::Graphics::ToSDL(c);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      const Vec2 p[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      const float u0 = uv.u0 + fu[i] * (uv.u1 - uv.u0), u1 = uv.u0 + fu[i + 1] * (uv.u1 - uv.u0);
      const float v0 = uv.vTop + fv[j] * (uv.vBottom - uv.vTop), v1 = uv.vTop + fv[j + 1] * (uv.vBottom - uv.vTop);
      const Vec2 q[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      eng::Graphics::Quad(tex, p, q, sc);
    }
}
}  // namespace

void StartScreen::Prepare() {
  backdrop_ = eng::StyleKit::Backdrop();
  star_ = eng::StyleKit::Icon("star_glow");
  track_ = eng::StyleKit::BarTrack();
  fill_ = eng::StyleKit::BarFill();
  prepared_ = true;
}

void StartScreen::Draw(float fill, double seconds) const {
  if (!prepared_) return;
  const Rect game = eng::Screen::gameRect(), surface = eng::Screen::drawableRect();
  const float s = eng::Canvas::scaleFactor();
  constexpr float kW = eng::Canvas::kReferenceWidth, kH = eng::Canvas::kReferenceHeight;
  // Reference pixels (from the play area's top-left corner, y down) to drawable pixels.
  auto at = [&](float x, float y) { return Vec2{game.x + x * s, game.y + y * s}; };
  auto rect = [&](float x, float y, float w, float h) { return Rect{game.x + x * s, game.y + y * s, w * s, h * s}; };

  // The backdrop: the night colour over the whole surface, and the field's picture, faint, in three
  // pieces side by side (as the loading screen lays them before they drift), grown about the play
  // area's middle until the play area would cover the surface.
  eng::Graphics::SetClip(&surface);
  eng::Graphics::FillRect(surface, eng::palette::Night);
  const Vec2 mid = game.center();
  const float cover = game.CoverScale(mid, surface);
  for (int i = -1; i <= 1; ++i) {
    Rect r = rect(kW * float(i), 0, kW, kH);
    r = {mid.x + (r.x - mid.x) * cover, mid.y + (r.y - mid.y) * cover, r.w * cover, r.h * cover};
    Picture(backdrop_, r, {1, 1, 1, LoadingLook::kBackdropAlpha});
  }
  eng::Graphics::Flush();

  eng::Graphics::SetClip(&game);
  // The star, turned a step every half second.
  {
    const Vec2 c = at(kW * 0.5f + LoadingLook::kStarPos.x, kH * 0.5f - LoadingLook::kStarPos.y);
    const float steps = std::floor(float(std::max(0.0, seconds)) / 0.5f);
    const float rad = -45.f * steps * 3.14159265f / 180.f;  // clockwise on the screen
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float hw = LoadingLook::kStarSize.x * 0.5f * s, hh = LoadingLook::kStarSize.y * 0.5f * s;
    // Corners in the interface's own axes (y up), turned, then put on the surface (y down).
    auto corner = [&](float x, float y) { return Vec2{c.x + cs * x - sn * y, c.y - (sn * x + cs * y)}; };
    const Vec2 p[4] = {corner(-hw, hh), corner(hw, hh), corner(hw, -hh), corner(-hw, -hh)};
    Picture(star_, p, eng::palette::White);
  }
  // The bar: its track, and the fill inside it.
  {
    const float w = LoadingLook::kBarSize.x, h = LoadingLook::kBarSize.y;
    const float x = kW * 0.5f + LoadingLook::kBarPos.x - w * 0.5f, y = kH - LoadingLook::kBarPos.y - h;
    Sliced(track_, rect(x, y, w, h), s, eng::palette::White);
    const float in = eng::StyleKit::kBarInset;
    const float f = std::clamp(fill, 0.f, 1.f);
    if (f > 0) Sliced(fill_, rect(x + in, y + in, (w - 2 * in) * f, h - 2 * in), s, eng::palette::Gold);
  }
  eng::Graphics::Flush();
  eng::Graphics::SetClip(nullptr);
}

}  // namespace app
