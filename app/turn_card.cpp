#include "app/turn_card.h"

#include "config/texts.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/game_config.h"
#include "platform/render/graphics.h"
#include "platform/render/text.h"
#include "platform/ui/style_kit.h"
#include "platform/window/screen.h"
#include "platform/window/turned_phone.h"

namespace app {
namespace {
using eng::Color;
using eng::Rect;
using eng::Vec2;

// A phone's outline: four bars round its screen, and the screen faintly lit.
void Phone(Vec2 centre, Vec2 size, float stroke, Color c) {
  Rect r{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
  eng::Graphics::FillRect({r.x + stroke, r.y + stroke, r.w - 2 * stroke, r.h - 2 * stroke},
                          {c.r, c.g, c.b, c.a * 0.18f});
  eng::Graphics::FillRect({r.x, r.y, r.w, stroke}, c);
  eng::Graphics::FillRect({r.x, r.yMax() - stroke, r.w, stroke}, c);
  eng::Graphics::FillRect({r.x, r.y, stroke, r.h}, c);
  eng::Graphics::FillRect({r.xMax() - stroke, r.y, stroke, r.h}, c);
}

// A quarter turn drawn as a row of dots ending in an arrowhead, about `centre`, from `from` degrees
// (0 right, 90 up on the screen) turning towards `to`.
void TurnArrow(Vec2 centre, float radius, float from, float to, float dot, Color c) {
  constexpr int kDots = 9;
  constexpr float kDeg = 3.14159265f / 180.f;
  auto at = [&](float deg) {
    return Vec2{centre.x + radius * std::cos(deg * kDeg), centre.y - radius * std::sin(deg * kDeg)};
  };
  for (int i = 0; i < kDots; ++i) {
    Vec2 p = at(from + (to - from) * float(i) / float(kDots));
    eng::Graphics::FillRect({p.x - dot * 0.5f, p.y - dot * 0.5f, dot, dot}, c);
  }
  // The head points along the turn at its end.
  Vec2 tip = at(to), back = at(to - (to - from) * 0.12f);
  Vec2 along{tip.x - back.x, tip.y - back.y};
  float len = std::max(1e-3f, std::sqrt(along.x * along.x + along.y * along.y));
  along = {along.x / len, along.y / len};
  Vec2 side{-along.y, along.x};
  float h = dot * 2.6f;
  Vec2 a{tip.x + along.x * h, tip.y + along.y * h}, b{tip.x + side.x * h, tip.y + side.y * h},
      d{tip.x - side.x * h, tip.y - side.y * h};
  SDL_Color sc = eng::Graphics::ToSDL(c);
  SDL_Vertex tri[3] = {{{a.x, a.y}, sc, {0, 0}}, {{b.x, b.y}, sc, {0, 0}}, {{d.x, d.y}, sc, {0, 0}}};
  int idx[3] = {0, 1, 2};
  eng::Graphics::Triangles(nullptr, tri, 3, idx, 3);
}

void Line(const std::string& text, std::shared_ptr<eng::Font> font, float size, float width, Vec2 topCentre, Color c) {
  eng::TextSettings ts;
  ts.font = std::move(font);
  ts.size = size;
  ts.alignment = eng::TextAnchor::UpperCenter;
  auto layout = eng::TextEngine::Layout(text, ts, {width, 0});
  eng::TextEngine::Draw(layout, eng::Affine2{1, 0, 0, 1, topCentre.x - width * 0.5f, topCentre.y}, c);
}
}  // namespace

const char* const kTurnTitleKey = "txt_turn_title";
const char* const kTurnInfoKey = "txt_turn_info";

void DrawTurnCard() {
  if (!eng::TurnedPhone::Showing()) return;
  const Rect all = eng::Screen::drawableRect();
  eng::Graphics::SetClip(&all);
  eng::Graphics::FillRect(all, {0.05f, 0.07f, 0.12f, 0.96f});
  // Measured on the surface's shorter side, so that the card reads the same on any phone.
  const float u = std::min(all.w, all.h) / 100.f;
  const Vec2 mid{all.w * 0.5f, all.h * 0.5f - 12 * u};
  Phone(mid, {46 * u, 26 * u}, 1.6f * u, {1, 1, 1, 0.3f});      // as it is held now
  Phone(mid, {20 * u, 36 * u}, 1.8f * u, eng::palette::White);  // as it should be
  TurnArrow(mid, 30 * u, 20, 70, 1.8f * u, eng::palette::Gold);
  const float width = std::min(all.w * 0.86f, 150 * u);
  Line(Texts::GetTxt(kTurnTitleKey), eng::StyleKit::DisplayFont(), 9 * u, width, {mid.x, mid.y + 22 * u},
       eng::palette::White);
  Line(Texts::GetTxt(kTurnInfoKey), eng::StyleKit::TextFont(), 5 * u, width, {mid.x, mid.y + 35 * u}, {1, 1, 1, 0.85f});
  eng::Graphics::Flush();
  eng::Graphics::SetClip(nullptr);
}

}  // namespace app
