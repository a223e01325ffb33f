#pragma once
// A text in the interface: font, size and line spacing in reference pixels, colour, alignment in its
// rectangle, wrapping at the rectangle's width, optionally shrunk to fit (best fit) and with a drop
// shadow. Emoji in the text show in colour. Texts do not catch the pointer unless told to, so a
// button's label never stands between the player and the button.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text.h"
#include "platform/ui/graphic.h"

namespace eng {

class Text : public Graphic {
  ENG_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }
  Text(const Text& o);

  std::string text;
  std::shared_ptr<Font> font;  // the default font when empty
  float fontSize = 40.f;
  float lineSpacing = 1.f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;       // break lines at the rectangle's width
  bool truncate = false;  // drop lines below the rectangle
  bool bestFit = false;   // shrink (down to minSize) until the text fits the rectangle
  float minSize = 10.f;
  Color shadowColor{0, 0, 0, 0};  // no shadow while transparent
  Vec2 shadowOffset{3.f, -3.f};   // reference pixels

  // The font texts use when they name none (the style kit sets it).
  static void SetDefaultFont(std::shared_ptr<Font> f);
  static std::shared_ptr<Font> DefaultFont();

  // The size the text wants on one line per "\n", reference pixels.
  Vec2 PreferredSize() const;
  // The font size used (fontSize, or the best fit).
  float UsedSize() const;
  // The text laid out in the element's rectangle (layout space: the rectangle's top-left, y down).
  const TextLayout& Layout(float pixelScale) const;

  void Draw(const UIDrawContext& ctx) override;

  // The largest size from `size` down to `minSize` (whole steps) at which every word of `text` that
  // may not be broken (no CJK or emoji in it, or a CJK label of six characters or fewer) fits in
  // `width` on its own.
  static float WordFitSize(std::string_view text, TextSettings s, float width, float size, float minSize);

 private:
  TextSettings Settings(float pixelScale) const;
  mutable TextLayout layout_;
  mutable std::string key_;
  mutable float usedSize_ = 0;
};

}  // namespace eng
