/*
 * Turns UTF-8 text into positioned runs and draws each run as one textured quad. A layout decodes
 * the text, groups code points into clusters, gives each cluster a face, fills lines greedily and
 * then joins neighbours of the same face into runs; drawing only looks up or makes the texture of
 * each run. Opened fonts, measured widths, run textures and the global fallbacks are shared by the
 * whole process and used without locks, so calls must not overlap. The frame counter that ages the
 * textures moves only when EndFrame is called. Shutdown has to release textures and faces before
 * SDL_ttf itself stops.
 */
#include "platform/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/graphics.h"
#include "platform/resources/resources.h"

namespace eng {
namespace {
constexpr const char* kEmojiFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiStrike = 109;  // the colour emoji font's one bitmap size

// True between a successful TTF_Init and TTF_Quit; the Font destructor checks it before closing a
// face.
bool g_ttf = false;
int g_nextFontId = 1;
// The registry of loaded fonts, keyed by resolved file. Its shared pointers keep the bare Font
// pointers in clusters and runs valid until Shutdown.
std::map<std::string, std::shared_ptr<Font>>& Fonts() {
  static std::map<std::string, std::shared_ptr<Font>> m;
  return m;
}
std::vector<std::shared_ptr<Font>>& GlobalFallbacks() {
  static std::vector<std::shared_ptr<Font>> v;
  return v;
}
bool g_emojiTried = false;
std::shared_ptr<Font> g_emoji;

// ----------------------------------------------------------------------------------- UTF-8
struct CodePoint {
  // The half-open byte range lets later steps cut the original text instead of encoding it again.
  char32_t cp;
  size_t begin, end;
};
// The ranges cover the input without gaps, and each step consumes at least one byte, so broken
// input cannot stall the loop.
std::vector<CodePoint> Decode(std::string_view s) {
  std::vector<CodePoint> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length. For C3 A9, C3 >> 5 is 6, so n is 2; the low bits 3 and 0x29
    // then combine to U+00E9.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = 0xFFFD;
    if (n == 0 || i + n > s.size()) {
      n = 1;  // a stray byte: shown as a replacement character
    } else {
      cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
      for (size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d >> 6) != 2) {
          cp = 0xFFFD;
          // Only the bytes before the offending one are consumed, so decoding resumes on it: E2 41
          // 42 gives a replacement character, then "A" and "B".
          n = k;
          break;
        }
        cp = (cp << 6) | (d & 0x3F);
      }
    }
    out.push_back({cp, i, i + n});
    i += n;
  }
  return out;
}

// Code points that extend the character before them: the zero-width joiner, variation selectors,
// the keycap mark, skin tones, tag characters and combining accents. Splitting them off would let
// a line break or a change of face fall inside one visible character.
bool IsJoiner(char32_t cp) {
  return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
         (cp >= 0xE0020 && cp <= 0xE007F) || (cp >= 0x0300 && cp <= 0x036F);
}
bool IsRegional(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool IsWide(char32_t cp) {  // characters a line may break around
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// ------------------------------------------------------------------------------ measurement
std::unordered_map<std::string, int>& WidthCache() {
  static std::unordered_map<std::string, int> m;
  return m;
}

struct FaceMetrics {
  float ascent, height, lineSkip;  // pixels (emoji already scaled to the text)
  float scale;                     // emoji: bitmap pixels to text pixels; 1 otherwise
};

// Vertical metrics in screen pixels. A face that cannot be opened gets estimates from `px`, so
// layout still yields usable numbers.
FaceMetrics MetricsOf(Font* face, int px, Font* primary) {
  TTF_Font* f = face->AtSize(px);
  if (!f) return {float(px), float(px), float(px) * 1.2f, 1.f};
  if (!face->isBitmapEmoji())
    return {float(TTF_FontAscent(f)), float(TTF_FontHeight(f)), float(TTF_FontLineSkip(f)), 1.f};
  TTF_Font* p = primary ? primary->AtSize(px) : nullptr;
  // SDL_ttf gives the descent as a negative number, so subtracting adds it. With ascent 32 and
  // descent -8 the target is 40; an emoji bitmap 160 high is then scaled by 0.25.
  float target = p ? float(TTF_FontAscent(p) - TTF_FontDescent(p)) : float(px) * 1.2f;
  float h = float(std::max(1, TTF_FontHeight(f)));
  float scale = target / h;
  return {float(TTF_FontAscent(f)) * scale, h * scale, h * scale, scale};
}

// Width in pixels of `text` in `face` at `px` (emoji scaled to the primary face).
float PixelWidth(Font* face, int px, std::string_view text, Font* primary) {
  if (text.empty()) return 0;
  TTF_Font* f = face->AtSize(px);
  if (!f) return float(text.size()) * px * 0.5f;
  // Emoji use size 0 in the key because their bitmaps are measured at one strike whatever size was
  // asked for.
  std::string key = std::to_string(face->id()) + ':' + std::to_string(face->isBitmapEmoji() ? 0 : px) + ':';
  key.append(text);
  auto& cache = WidthCache();
  int w = 0;
  if (auto it = cache.find(key); it != cache.end()) {
    w = it->second;
  } else {
    std::string s(text);
    int h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = 0;
    // Emptying the whole cache bounds its memory without tracking use; the widths are simply
    // measured again.
    if (cache.size() > 20000) cache.clear();
    cache.emplace(std::move(key), w);
  }
  // The cache holds the unscaled emoji width, since the scale depends on the primary face and
  // `px`, which are not in the key.
  return face->isBitmapEmoji() ? float(w) * MetricsOf(face, px, primary).scale : float(w);
}

// ------------------------------------------------------------------------------- run cache
struct CachedRun {
  SDL_Texture* tex = nullptr;
  uint64_t lastUsed = 0;
};
std::unordered_map<std::string, CachedRun>& RunCache() {
  static std::unordered_map<std::string, CachedRun> m;
  return m;
}
uint64_t g_frame = 0;

// Rendered in white so that the tint given in Draw sets the colour; one texture therefore serves
// the same text in every colour.
SDL_Texture* RunTexture(const TextRun& r) {
  SDL_Renderer* ren = Graphics::renderer();
  if (!ren || !r.face) return nullptr;
  std::string key = std::to_string(r.face->id()) + ':' + std::to_string(r.emoji ? 0 : r.px) + ':' + r.text;
  auto& cache = RunCache();
  if (auto it = cache.find(key); it != cache.end()) {
    it->second.lastUsed = g_frame;
    return it->second.tex;
  }
  SDL_Texture* tex = nullptr;
  if (TTF_Font* f = r.face->AtSize(r.px)) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), SDL_Color{255, 255, 255, 255})) {
      tex = SDL_CreateTextureFromSurface(ren, s);
      SDL_FreeSurface(s);
      if (tex) {
        Graphics::NoteTextureMade();
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      }
    }
  }
  // A failed render is stored too, as null, so it is not tried again on each frame while the entry
  // lives.
  cache[key] = {tex, g_frame};
  return tex;
}

// Emoji come first only for code points from U+1F000 or when U+FE0F follows: a plain U+2764 stays
// with the text face if that has it, while U+2764 U+FE0F takes the colour one. If no face has the
// character, the primary is returned and draws its own missing-glyph shape.
Font* ChooseFace(Font* primary, char32_t cp, char32_t next) {
  Font* emoji = Font::Emoji().get();
  if (emoji && (cp >= 0x1F000 || next == 0xFE0F) && emoji->HasGlyph(cp)) return emoji;
  if (primary->HasGlyph(cp)) return primary;
  for (auto& f : primary->fallbacks())
    if (f && f->HasGlyph(cp)) return f.get();
  for (auto& f : GlobalFallbacks())
    if (f && f->HasGlyph(cp)) return f.get();
  if (emoji && emoji->HasGlyph(cp)) return emoji;
  return primary;
}

// The smallest piece a line can be broken into: a base code point with whatever attaches to it.
// `wide` allows a break on either side.
struct Cluster {
  size_t begin, end;
  Font* face;
  bool space, newline, wide;
  float w = 0;  // layout units
};

std::vector<Cluster> Clusters(std::string_view text, Font* primary, int px, float pixelScale) {
  auto cps = Decode(text);
  std::vector<Cluster> out;
  bool joinNext = false;
  for (size_t i = 0; i < cps.size(); ++i) {
    char32_t cp = cps[i].cp;
    if (cp == '\r') continue;
    bool attach = !out.empty() && !out.back().newline &&
                  (joinNext || IsJoiner(cp) ||
                   (IsRegional(cp) && out.back().end - out.back().begin == 4 && IsRegional(cps[i - 1].cp) &&
                    (i < 2 || !IsRegional(cps[i - 2].cp))));
    // Whatever follows a zero-width joiner belongs to the same cluster, so a joined emoji sequence
    // is measured and drawn as one.
    joinNext = cp == 0x200D;
    if (attach) {
      out.back().end = cps[i].end;
      continue;
    }
    char32_t next = i + 1 < cps.size() ? cps[i + 1].cp : 0;
    Cluster c{cps[i].begin, cps[i].end, nullptr, cp == ' ' || cp == '\t', cp == '\n', IsWide(cp)};
    // A tab is looked up as a space, so a face without a tab glyph is not passed over for a
    // fallback.
    c.face = c.newline ? primary : ChooseFace(primary, cp == '\t' ? ' ' : cp, next);
    if (c.face->isBitmapEmoji()) c.wide = true;
    out.push_back(c);
  }
  // Measured only now, because attaching later code points changes a cluster's text.
  for (auto& c : out)
    if (!c.newline) c.w = PixelWidth(c.face, px, text.substr(c.begin, c.end - c.begin), primary) / pixelScale;
  return out;
}

// Rounds to whole pixels, as faces are opened at integer sizes: 0.35 units at 100 pixels per unit
// gives 35. The result stays within 1 to 512, so larger requests stop growing there.
int PixelSize(const TextSettings& s) {
  float px = s.size * (s.pixelScale > 0 ? s.pixelScale : 1.f);
  return std::clamp(static_cast<int>(std::lround(px)), 1, 512);
}
}  // namespace

// ------------------------------------------------------------------------------------- Font

Font::~Font() {
  // Closing a face needs SDL_ttf running, so a font that outlives Shutdown closes nothing here.
  for (auto& [px, f] : sizes_)
    if (f && g_ttf) TTF_CloseFont(f);
}

std::shared_ptr<Font> Font::Load(const std::string& pathOrFile) {
  std::string file = Resources::Resolve(pathOrFile, {".ttf", ".otf", ""});
  std::error_code ec;
  if (file.empty() && !pathOrFile.empty() && pathOrFile[0] == '/' && std::filesystem::is_regular_file(pathOrFile, ec))
    file = pathOrFile;
  if (file.empty()) {
    Resources::LogMissing("font", pathOrFile);
    return nullptr;
  }
  auto& fonts = Fonts();
  // Looked up by resolved file, so different spellings that resolve to the same file share one
  // Font and its opened sizes.
  if (auto it = fonts.find(file); it != fonts.end()) return it->second;
  if (!TextEngine::Init()) return nullptr;
  std::shared_ptr<Font> f(new Font());
  f->file_ = file;
  f->id_ = g_nextFontId++;
  f->emoji_ = file == kEmojiFile || file.find("ColorEmoji") != std::string::npos;
  // Opens one size at once to prove that the file is readable; a font that fails is never
  // registered.
  if (!f->AtSize(f->emoji_ ? kEmojiStrike : 32)) {
    Log::Write("Text: cannot open the font " + file + ": " + TTF_GetError());
    return nullptr;
  }
  fonts[file] = f;
  return f;
}

std::shared_ptr<Font> Font::Emoji() {
  if (!g_emojiTried) {
    // Set before loading so that a missing font is looked for and logged once, not for every
    // character. Shutdown resets it.
    g_emojiTried = true;
    std::error_code ec;
    if (std::filesystem::is_regular_file(kEmojiFile, ec)) g_emoji = Load(kEmojiFile);
    if (!g_emoji) Log::Write(std::string("Text: no colour emoji font at ") + kEmojiFile + "; emoji show as boxes");
  }
  return g_emoji;
}

std::shared_ptr<Font> Font::TextFace(bool bold, const std::string& systemDir) {
  const std::string style = bold ? "Bold" : "Regular";
  const std::string system = systemDir + "/NotoSans-" + style + ".ttf";
  std::error_code ec;
  if (std::filesystem::is_regular_file(system, ec))
    if (auto f = Load(system)) return f;
  const std::string why = "Text: no Noto Sans " + style + " from fonts-noto-core at " + system;
  const std::string copy = "Fonts/NotoSans-" + style;
  if (!Resources::Resolve(copy, {".ttf"}).empty())
    if (auto f = Load(copy)) {
      Log::Write(why + "; using the copy in the assets, " + f->file());
      return f;
    }
  const std::string dejavu =
      std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans") + (bold ? "-Bold" : "") + ".ttf";
  if (std::filesystem::is_regular_file(dejavu, ec))
    if (auto f = Load(dejavu)) {
      Log::Write(why + "; using DejaVu Sans, " + dejavu);
      return f;
    }
  Log::Write(why + ", nor a copy in the assets, nor DejaVu Sans; install fonts-noto-core");
  return nullptr;
}

namespace {
int g_fallbacksVersion = 0;
}
void Font::SetGlobalFallbacks(std::vector<std::shared_ptr<Font>> fonts) {
  GlobalFallbacks() = std::move(fonts);
  ++g_fallbacksVersion;
}
int Font::GlobalFallbacksVersion() { return g_fallbacksVersion; }

// Opens a face on first use and keeps it for later calls. A failed open is kept as null as well,
// so the file is not opened again for that size.
TTF_Font* Font::AtSize(int px) {
  if (emoji_) px = kEmojiStrike;
  for (auto& [p, f] : sizes_)
    if (p == px) return f;
  if (!TextEngine::Init()) return nullptr;
  TTF_Font* f = TTF_OpenFont(file_.c_str(), px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  sizes_.emplace_back(px, f);
  return f;
}

bool Font::HasGlyph(char32_t cp) {
  // Which characters a font has does not depend on size, so the first opened face answers for all
  // sizes.
  TTF_Font* f = sizes_.empty() ? AtSize(32) : sizes_.front().second;
  return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) != 0;
}

void Font::ShutdownAll() {
  for (auto& [file, f] : Fonts()) {
    for (auto& [px, tf] : f->sizes_)
      if (tf) TTF_CloseFont(tf);
    // Emptied so that the destructor does not close the same faces a second time.
    f->sizes_.clear();
  }
}

// ------------------------------------------------------------------------------- TextEngine

bool TextEngine::Init() {
  if (g_ttf) return true;
  if (TTF_Init() != 0) {
    Log::Write(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
    return false;
  }
  g_ttf = true;
  // SDL textures cannot outlive their renderer, so the run cache must be emptied when Graphics
  // detaches. Cached widths are plain numbers and may stay.
  Graphics::AddDetachHook([] { ClearCache(); });
  return true;
}

// Faces are closed before TTF_Quit, while SDL_ttf can still free them. Layouts made earlier must
// not be drawn afterwards, since their runs point at fonts the registry has let go.
void TextEngine::Shutdown() {
  ClearCache();
  WidthCache().clear();
  Font::ShutdownAll();
  Fonts().clear();
  g_emoji.reset();
  g_emojiTried = false;
  GlobalFallbacks().clear();
  if (g_ttf) TTF_Quit();
  g_ttf = false;
}

TextLayout TextEngine::Layout(std::string_view text, const TextSettings& s, Vec2 box) {
  TextLayout out;
  Font* primary = s.font.get();
  if (!primary || text.empty()) return out;
  const float scale = s.pixelScale > 0 ? s.pixelScale : 1.f;
  const int px = PixelSize(s);
  auto cl = Clusters(text, primary, px, scale);
  const FaceMetrics pm = MetricsOf(primary, px, primary);
  // Metrics are in pixels; dividing by `scale` brings them back to layout units.
  const float lineH = pm.lineSkip / scale * s.lineSpacing;

  // Greedy line filling over clusters; [first, last) per line.
  struct Line {
    size_t first, last;
  };
  std::vector<Line> lines;
  size_t start = 0, breakAt = SIZE_MAX;  // breakAt: a line may end after this cluster
  float width = 0;
  const bool wrap = s.wrap && box.x > 0;
  for (size_t i = 0; i < cl.size(); ++i) {
    const Cluster& c = cl[i];
    if (c.newline) {
      lines.push_back({start, i});
      start = i + 1;
      width = 0;
      breakAt = SIZE_MAX;
      continue;
    }
    // Cluster widths ignore kerning between them; near the edge, measure the line as it will be drawn.
    auto overflows = [&] {
      float w = width + c.w;
      if (w > box.x + 1e-3f) return true;
      // Only sums within 3% of the edge pay for exact measuring: in a box 100 wide, 96 fits at
      // once, while 98 is measured run by run.
      if (w < box.x * 0.97f) return false;
      float precise = 0;
      for (size_t a = start; a <= i;) {
        size_t b = a + 1;
        while (b <= i && cl[b].face == cl[a].face) ++b;
        precise += PixelWidth(cl[a].face, px, text.substr(cl[a].begin, cl[b - 1].end - cl[a].begin), primary) / scale;
        a = b;
      }
      return precise > box.x + 1e-3f;
    };
    // Spaces never force a break and may hang past the edge. Requiring `i > start` leaves at least
    // one cluster on each line, so a box narrower than a letter still makes progress.
    if (wrap && !c.space && i > start && overflows()) {
      // Breaks after the last allowed place, or inside the word when there is none. For "ab cd" in
      // a box four clusters wide, "d" overflows with breakAt 2, so the line is [0, 3) and the next
      // starts at "c".
      size_t end = (breakAt != SIZE_MAX && breakAt >= start && breakAt < i) ? breakAt + 1 : i;
      lines.push_back({start, end});
      start = end;
      while (start < i && cl[start].space) ++start;  // a wrapped line starts at its next word
      width = 0;
      // Clusters already passed over but moved to the new line count towards its width.
      for (size_t k = start; k < i; ++k) width += cl[k].w;
      breakAt = SIZE_MAX;
    }
    width += c.w;
    if (c.space || c.wide) breakAt = i;
    // A break is also allowed just before a wide cluster, even when the current one is an ordinary
    // letter.
    if (i + 1 < cl.size() && cl[i + 1].wide && !cl[i + 1].space) breakAt = i;
  }
  // Runs even when nothing is left, so text ending in a newline has an empty last line that counts
  // in the height.
  lines.push_back({start, cl.size()});

  size_t keep = lines.size();
  if (s.truncate && box.y > 0) {
    // The first line is kept even if it is too tall. A box 2.5 line heights high keeps two lines.
    keep = 0;
    while (keep < lines.size() && (keep == 0 || (keep + 1) * lineH <= box.y + 1e-3f)) ++keep;
  }
  out.lines = static_cast<int>(keep);
  // The last line adds its face height, not a full line step: three lines with a step of 40 and a
  // height of 36 take 116.
  out.height = keep ? (keep - 1) * lineH + pm.height / scale : 0.f;

  // Relies on the order of TextAnchor, three columns per row from the top: MiddleRight is 5, so h
  // is 2 and v is 1.
  int h = static_cast<int>(s.alignment) % 3, v = static_cast<int>(s.alignment) / 3;
  float top = v == 0 ? 0.f : v == 1 ? (box.y - out.height) * 0.5f : box.y - out.height;
  for (size_t li = 0; li < keep; ++li) {
    Line ln = lines[li];
    size_t last = ln.last;
    while (last > ln.first && cl[last - 1].space) --last;  // trailing spaces take no room
    std::vector<TextRun> runs;
    float x = 0;
    for (size_t i = ln.first; i < last;) {
      size_t j = i + 1;
      while (j < last && cl[j].face == cl[i].face) ++j;
      TextRun r;
      r.face = cl[i].face;
      r.emoji = r.face->isBitmapEmoji();
      r.px = r.emoji ? kEmojiStrike : px;
      r.text = std::string(text.substr(cl[i].begin, cl[j - 1].end - cl[i].begin));
      FaceMetrics fm = MetricsOf(r.face, px, primary);
      // Measured as a whole so that kerning inside the run is included; the sum of cluster widths
      // could differ from what is drawn.
      r.w = PixelWidth(r.face, px, r.text, primary) / scale;
      r.h = fm.height / scale;
      r.x = x;
      // Puts all faces on the primary's baseline: with ascents of 30 and 26 pixels, the smaller
      // face starts 4 pixels lower.
      r.y = top + li * lineH + (pm.ascent - fm.ascent) / scale;
      x += r.w;
      runs.push_back(std::move(r));
      i = j;
    }
    float lineW = x;
    out.width = std::max(out.width, lineW);
    // Known only once the whole line is measured, which is why its runs are collected first and
    // shifted afterwards.
    float dx = h == 0 ? 0.f : h == 1 ? (box.x - lineW) * 0.5f : box.x - lineW;
    for (auto& r : runs) {
      r.x += dx;
      out.runs.push_back(std::move(r));
    }
  }
  return out;
}

// The box is empty, so wrapping, truncation and alignment are switched off to keep them from
// affecting the result.
Vec2 TextEngine::Measure(std::string_view text, const TextSettings& s) {
  TextSettings one = s;
  one.wrap = false;
  one.truncate = false;
  one.alignment = TextAnchor::UpperLeft;
  TextLayout l = Layout(text, one, {0, 0});
  return {l.width, l.height};
}

// Lays the text out again at each step, so a wide range costs many layouts. From 20.5 down to 12
// it tries 20 to 13, then returns 12 without checking that it fits.
float TextEngine::BestFitSize(std::string_view text, TextSettings s, Vec2 box, float minSize, float maxSize) {
  // With truncation on, dropped lines would make an oversized text seem to fit.
  s.truncate = false;
  for (float size = std::floor(maxSize); size > minSize; size -= 1.f) {
    s.size = size;
    TextLayout l = Layout(text, s, box);
    if (l.height <= box.y + 1e-3f && l.width <= box.x + 1e-3f) return size;
  }
  return minSize;
}

void TextEngine::Draw(const TextLayout& layout, const Affine2& m, Color color) {
  SDL_Color tint = Graphics::ToSDL(color);
  // White leaves the emoji's own colours unchanged; only the alpha carries over.
  SDL_Color emojiTint = Graphics::ToSDL({1, 1, 1, color.a});
  for (const TextRun& r : layout.runs) {
    SDL_Texture* tex = RunTexture(r);
    if (!tex) continue;
    Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                 m.Apply({r.x, r.y + r.h})};
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Graphics::Quad(tex, p, uv, r.emoji ? emojiTint : tint);
  }
}

void TextEngine::EndFrame() {
  ++g_frame;
  auto& cache = RunCache();
  // Small caches are not swept at all, so idle runs stay until 256 have gathered.
  if (cache.size() < 256) return;
  for (auto it = cache.begin(); it != cache.end();) {
    // A run last drawn at frame 100 survives frame 400 and is freed at 401, if the cache is large
    // enough to be swept.
    if (g_frame - it->second.lastUsed > 300) {
      Graphics::ReleaseTexture(it->second.tex);
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

size_t TextEngine::CachedRuns() { return RunCache().size(); }

void TextEngine::ClearCache() {
  // Textures are released before the entries go, as the map holds bare pointers and would not free
  // them.
  for (auto& [k, r] : RunCache()) Graphics::ReleaseTexture(r.tex);
  RunCache().clear();
}

}  // namespace eng
