#pragma once
// A text shown in the world (the weapon's remaining time, the clock badge of a relive): it stands at
// its object's place, turns and scales with it, and sorts with the sprites.
#include <memory>
#include <string>

#include "platform/render/renderer2d.h"
#include "platform/render/text.h"

namespace eng {

class WorldText : public Renderer2D {
  ENG_COMPONENT(WorldText)
 public:
  std::string text;
  std::shared_ptr<Font> font;  // nothing is drawn without one
  float size = 0.35f;          // letter height, world units
  Color color = Color::White();
  Color outline{0, 0, 0, 0};  // drawn offset behind the text while not transparent
  Vec2 box{4.f, 1.f};         // the rectangle the text is laid out in, world units, centred
  TextAnchor alignment = TextAnchor::MiddleCenter;

  void Draw(const WorldDrawContext& ctx) override;
  bool Bounds(Rect& out) const override;

 private:
  // The last layout, kept while the text and its size on screen stay the same.
  TextLayout layout_;
  std::string laidText_;
  float laidScale_ = -1, laidSize_ = -1;
  Vec2 laidBox_{};
  TextAnchor laidAlign_ = TextAnchor::MiddleCenter;
  const Font* laidFont_ = nullptr;
};

}  // namespace eng
