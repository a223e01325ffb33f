#include "platform/ui/ui_text.h"

#include "platform/ui/canvas.h"

namespace eng {
namespace {
std::shared_ptr<Font> g_default;
bool g_defaultTried = false;

// The words of a text that must not be broken: runs between spaces and line breaks. A run holding
// CJK characters, full-width forms or emoji (lead bytes from 0xE3) may break between them, unless it
// is a short label (kShortCjk characters or fewer, "受け取る"), which stays on one line.
constexpr int kShortCjk = 6;
std::vector<std::string_view> UnbreakableWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
    size_t start = i;
    bool cjk = false;
    int chars = 0;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c >= 0xE3) cjk = true;
      if ((c & 0xC0) != 0x80) ++chars;
      ++i;
    }
    if (i > start && (!cjk || chars <= kShortCjk)) words.push_back(text.substr(start, i - start));
  }
  return words;
}
}  // namespace

float Text::WordFitSize(std::string_view text, TextSettings s, float width, float size, float minSize) {
  std::vector<std::string_view> words = UnbreakableWords(text);
  for (; size > minSize; size -= 1.f) {
    s.size = size;
    bool fits = true;
    for (std::string_view w : words)
      if (TextEngine::Measure(w, s).x > width + 1e-3f) {
        fits = false;
        break;
      }
    if (fits) return size;
  }
  return std::max(size, minSize);
}

Text::Text(const Text& o)
    : Graphic(o),
      text(o.text),
      font(o.font),
      fontSize(o.fontSize),
      lineSpacing(o.lineSpacing),
      alignment(o.alignment),
      wrap(o.wrap),
      truncate(o.truncate),
      bestFit(o.bestFit),
      minSize(o.minSize),
      shadowColor(o.shadowColor),
      shadowOffset(o.shadowOffset) {}

void Text::SetDefaultFont(std::shared_ptr<Font> f) {
  g_default = std::move(f);
  g_defaultTried = true;
}

std::shared_ptr<Font> Text::DefaultFont() {
  if (!g_default && !g_defaultTried) {
    g_defaultTried = true;
    g_default = Font::TextFace(false);
  }
  return g_default;
}

TextSettings Text::Settings(float pixelScale) const {
  TextSettings s;
  s.font = font ? font : DefaultFont();
  s.size = fontSize;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = wrap;
  s.truncate = truncate;
  s.pixelScale = pixelScale;
  return s;
}

Vec2 Text::PreferredSize() const { return TextEngine::Measure(text, Settings(Canvas::scaleFactor())); }

const TextLayout& Text::Layout(float pixelScale) const {
  TextSettings s = Settings(pixelScale);
  Rect r = rect();
  // Lay out again only when something that shapes the text changed.
  std::string key = text;
  key += '\x1f';
  for (float v : {fontSize, lineSpacing, pixelScale, r.w, r.h, minSize, float(int(alignment)), float(wrap),
                  float(truncate), float(bestFit)})
    key += std::to_string(v) + ',';
  key +=
      std::to_string(reinterpret_cast<uintptr_t>(s.font.get())) + ',' + std::to_string(Font::GlobalFallbacksVersion());
  if (key != key_) {
    key_ = std::move(key);
    usedSize_ = fontSize;
    // Shrinking for the height can end at a size where a word is still wider than the line: the
    // line would break inside it. A word always fits on a line; best fit then tries for the height
    // again from there.
    if (wrap) usedSize_ = WordFitSize(text, s, r.w, usedSize_, std::min(minSize, fontSize));
    if (bestFit) usedSize_ = TextEngine::BestFitSize(text, s, {r.w, r.h}, minSize, usedSize_);
    if (bestFit && wrap) usedSize_ = WordFitSize(text, s, r.w, usedSize_, std::min(minSize, fontSize));
    s.size = usedSize_;
    layout_ = TextEngine::Layout(text, s, {r.w, r.h});
  }
  return layout_;
}

float Text::UsedSize() const {
  Layout(Canvas::scaleFactor());
  return usedSize_;
}

void Text::Draw(const UIDrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0 || text.empty()) return;
  const TextLayout& l = Layout(ctx.pixelScale);
  Rect r = rect();
  // Layout space (top-left of the rectangle, y down) to the element's coordinates (y up).
  Affine2 toLocal{1, 0, 0, -1, r.x, r.yMax()};
  if (shadowColor.a > 0) {
    TextLayout shadow;
    for (const TextRun& run : l.runs)
      if (!run.emoji) shadow.runs.push_back(run);
    Affine2 off{1, 0, 0, -1, r.x + shadowOffset.x, r.yMax() + shadowOffset.y};
    Color sc = shadowColor;
    sc.a *= c.a;
    TextEngine::Draw(shadow, ctx.localToDrawable * off, sc);
  }
  TextEngine::Draw(l, ctx.localToDrawable * toLocal, c);
}

}  // namespace eng
