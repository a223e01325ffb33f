#pragma once
// Text through SDL_ttf. A text is cut into runs of one face each (the font, its fallbacks for
// characters it lacks, and the colour emoji font for emoji), broken into lines to fit a width, and
// each run is rendered once into a texture kept in a cache keyed by face, pixel size and content.
//
// Layout units are whatever the caller measures in (reference pixels for the interface, world
// units for world text); `pixelScale` says how many screen pixels one unit is, so glyphs are
// rasterised at the size they appear.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Font {
 public:
  // A font by resource path under the assets ("Fonts/NotoSans-Regular", .ttf or .otf) or by file
  // path; null (and one log line) when it cannot be read. The same path gives the same font.
  static std::shared_ptr<Font> Load(const std::string& pathOrFile);
  // The colour emoji font (Debian's fonts-noto-color-emoji); null when it is not installed.
  static std::shared_ptr<Font> Emoji();
  // The text face, Noto Sans Regular or Bold: the file Debian's fonts-noto-core installs in `systemDir`
  // (the package depends on it and ships no copy); without it the copy in the assets
  // (Fonts/NotoSans-*, which only a build tree has), then DejaVu Sans from fonts-dejavu-core, each
  // fallback with a log line saying so. Null when none can be read.
  static constexpr const char* kNotoSansDir = "/usr/share/fonts/truetype/noto";
  static std::shared_ptr<Font> TextFace(bool bold, const std::string& systemDir = kNotoSansDir);
  // Faces tried, after a font's own fallbacks, for characters it lacks (CJK faces, say).
  static void SetGlobalFallbacks(std::vector<std::shared_ptr<Font>> fonts);
  // Counts the changes of the global fallbacks: a text laid out before a change is laid out again.
  static int GlobalFallbacksVersion();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& file() const { return file_; }
  int id() const { return id_; }
  bool isBitmapEmoji() const { return emoji_; }
  void SetFallbacks(std::vector<std::shared_ptr<Font>> fonts) { fallbacks_ = std::move(fonts); }
  const std::vector<std::shared_ptr<Font>>& fallbacks() const { return fallbacks_; }

  bool HasGlyph(char32_t cp);
  // The face at a pixel size (the emoji font has one size only and is scaled instead).
  TTF_Font* AtSize(int px);

  // Frees every opened font (before SDL_ttf shuts down).
  static void ShutdownAll();

 private:
  Font() = default;
  std::string file_;
  int id_ = 0;
  bool emoji_ = false;
  std::vector<std::pair<int, TTF_Font*>> sizes_;
  std::vector<std::shared_ptr<Font>> fallbacks_;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextSettings {
  std::shared_ptr<Font> font;
  float size = 32.f;        // layout units
  float lineSpacing = 1.f;  // times the font's line height
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;        // break lines at the box's width
  bool truncate = false;   // drop lines that do not fit the box's height
  float pixelScale = 1.f;  // screen pixels per layout unit
};

// One piece of one face on one line, placed in the box (layout units, y down from the box's top).
struct TextRun {
  Font* face = nullptr;
  int px = 0;
  std::string text;
  float x = 0, y = 0, w = 0, h = 0;
  bool emoji = false;
};

struct TextLayout {
  std::vector<TextRun> runs;
  float width = 0, height = 0;  // of the text itself
  int lines = 0;
};

class TextEngine {
 public:
  static bool Init();
  static void Shutdown();

  // Lays `text` out in a box of `box` layout units (x: width, y: height) with the alignment of
  // `s`. Explicit "\n" always breaks; with `wrap`, lines also break at spaces, around CJK
  // characters and emoji, and inside words longer than the line.
  static TextLayout Layout(std::string_view text, const TextSettings& s, Vec2 box);
  // The size of the text on one line per "\n" (no wrapping).
  static Vec2 Measure(std::string_view text, const TextSettings& s);
  // The largest size from `maxSize` down to `minSize` (whole steps) at which the text fits the box.
  static float BestFitSize(std::string_view text, TextSettings s, Vec2 box, float minSize, float maxSize);

  // Draws a laid-out text: `toDrawable` maps layout space (box top-left origin, y down) to drawable
  // pixels. Emoji keep their own colours and take only the alpha.
  static void Draw(const TextLayout& layout, const Affine2& toDrawable, Color color);

  // Cache housekeeping, once per drawn frame: runs unused for a while are freed.
  static void EndFrame();
  static size_t CachedRuns();
  static void ClearCache();
};

}  // namespace eng
