/*
 * Draws a text box at its object's place in the world and reports the box's extent. Draw measures
 * how many pixels a world unit covers, lays the text out again only when an input of the layout
 * has changed, then draws it through the object's matrix.
 */
#include "platform/render/world_text.h"

#include <cmath>

namespace eng {
namespace {
// Texts are laid out in hundredths of a world unit.
constexpr float kUnitsPerWorld = 100.f;
}  // namespace

void WorldText::Draw(const WorldDrawContext& ctx) {
  if (text.empty() || color.a <= 0) return;
  const Affine2& world = transform().WorldMatrix();
  Affine2 toDrawable = ctx.worldToDrawable * world;
  // Length of the transformed x axis, so turning the object leaves it unchanged: a = 30, b = 40
  // gives 50 pixels per world unit, and a pixelScale of 0.5.
  float pxPerWorld = std::sqrt(toDrawable.a * toDrawable.a + toDrawable.b * toDrawable.b);
  TextSettings s;
  s.font = font;
  if (!s.font) return;
  s.size = size * kUnitsPerWorld;
  s.alignment = alignment;
  s.wrap = false;
  s.pixelScale = pxPerWorld / kUnitsPerWorld;
  Vec2 layoutBox = box * kUnitsPerWorld;
  // Each value that Layout depends on must be compared here and stored below, or a change to it
  // would keep showing the old layout.
  if (text != laidText_ || s.pixelScale != laidScale_ || size != laidSize_ || !(box == laidBox_) ||
      alignment != laidAlign_ || font.get() != laidFont_) {
    layout_ = TextEngine::Layout(text, s, layoutBox);
    laidText_ = text;
    laidScale_ = s.pixelScale;
    laidSize_ = size;
    laidBox_ = box;
    laidAlign_ = alignment;
    laidFont_ = font.get();
  }
  const TextLayout& l = layout_;
  // Layout space (the box's top-left, y down, hundredths) to the object's space (centred, y up).
  Affine2 toLocal{1 / kUnitsPerWorld, 0, 0, -1 / kUnitsPerWorld, -box.x / 2, box.y / 2};
  // The four diagonal copies go first so that the fill covers their middle.
  if (outline.a > 0) {
    float d = size * 0.06f;
    for (Vec2 o : {Vec2{d, -d}, Vec2{-d, -d}, Vec2{d, d}, Vec2{-d, d}}) {
      Affine2 shifted = toLocal;
      shifted.tx += o.x;
      shifted.ty += o.y;
      TextEngine::Draw(l, toDrawable * shifted, outline);
    }
  }
  TextEngine::Draw(l, toDrawable * toLocal, color);
}

// A mirrored object still gets a positive size: box 4 x 1 at (10, 5) with scale (-2, 2) gives {6,
// 4, 8, 2}.
bool WorldText::Bounds(Rect& out) const {
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  float w = box.x * std::fabs(s.x), h = box.y * std::fabs(s.y);
  out = Rect{p.x - w / 2, p.y - h / 2, w, h};
  return true;
}

}  // namespace eng
