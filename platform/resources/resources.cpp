/*
 * Turns resource paths without extensions into files under one assets folder and loads them as
 * text, textures, sprites and sound clips. Textures, sprites and sounds are cached by resource
 * path for the whole process, and callers share the cached objects. A sprite is built on
 * LoadTexture, and a sound not yet on disk gets its path from LateFiles and its length later
 * through Refresh. Failures are remembered too, so each is logged once until ClearCache. Pixel
 * access for Texture and the record of a failed start-up are here as well.
 */
#include "platform/resources/resources.h"
#include "platform/resources/install_paths.h"
#include "platform/resources/late_files.h"
#include "platform/resources/sound_length.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/scene/scene.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string& RootDir() {
  static std::string root;
  return root;
}
std::map<std::string, std::shared_ptr<Texture>>& Textures() {
  static std::map<std::string, std::shared_ptr<Texture>> t;
  return t;
}
std::map<std::string, std::shared_ptr<Sprite>>& Sprites() {
  static std::map<std::string, std::shared_ptr<Sprite>> t;
  return t;
}
std::map<std::string, std::shared_ptr<SoundClip>>& Sounds() {
  static std::map<std::string, std::shared_ptr<SoundClip>> t;
  return t;
}
// Keys are "kind:path", such as "picture:Maps/fruit_01". LoadTexture looks up the "picture:" ones
// itself, so that spelling must stay the same in LogMissing and here.
std::set<std::string>& Missing() {
  static std::set<std::string> m;
  return m;
}
// Not set back when the caches are cleared, so a picture loaded again gets a new id and cannot be
// taken for an old one in a cache keyed by id.
uint32_t g_nextTexture = 1;

std::string DefaultRoot() {
  // Beside the binary, or installed under its prefix; the source tree's only for a build tree.
  std::string base = ".";
  // SDL hands over a string the caller must free; on null the search starts from the current
  // directory.
  if (char* b = SDL_GetBasePath()) {
    base = b;
    SDL_free(b);
  }
  return FindAssetsFolder(base, PIXELSHOT_SOURCE_ASSETS);
}

}  // namespace

void Resources::SetRoot(const std::string& dir) {
  RootDir() = dir;
  // The caches are keyed by path without the root, so entries from the old folder would otherwise
  // answer for the new one.
  ClearCache();
}

const std::string& Resources::Root() {
  // Looked up on first use; an empty root means not chosen yet, so clearing it brings the default
  // back.
  if (RootDir().empty()) RootDir() = DefaultRoot();
  return RootDir();
}

std::string Resources::Resolve(const std::string& path, const std::vector<std::string>& exts) {
  if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') return "";
  // The first extension that matches wins, so the callers' order is a priority. An "" in the list
  // also lets a path that already carries its extension be found.
  for (const auto& e : exts) {
    std::string f = Root() + "/" + path + e;
    std::error_code ec;
    if (fs::is_regular_file(f, ec)) return f;
  }
  return "";
}

void Resources::LogMissing(const std::string& kind, const std::string& path) {
  if (Missing().insert(kind + ":" + path).second) Log::Write("Resources: no " + kind + " \"" + path + "\"");
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  std::string file = Resolve(path, {".json", ".txt", ".bytes", ""});
  if (file.empty()) {
    LogMissing("text", path);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    LogMissing("text", path);
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace {
// The reason for each "picture:" entry in Missing, by resource path, so that a repeated request
// can give the same reason without touching the file.
std::map<std::string, std::string>& PictureErrors() {
  static std::map<std::string, std::string> e;
  return e;
}
std::string g_lastPictureError;

uint32_t BigEndian32(const unsigned char* p) {
  // Widened before shifting, since a first byte of 0x80 or more would overflow a signed int. The
  // bytes 00 00 02 01 give 513.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// The PNG signature followed by the header chunk (IHDR, 13 bytes), as every PNG file begins.
bool IsPng(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[16] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  return std::memcmp(head, kPngSignature, 8) == 0 && BigEndian32(head + 8) == 13 &&
         std::memcmp(head + 12, "IHDR", 4) == 0;
}

bool TooLarge(int w, int h) { return w > Resources::kMaxPictureSide || h > Resources::kMaxPictureSide; }
std::string TooLargeText(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
         std::to_string(Resources::kMaxPictureSide) + " x " + std::to_string(Resources::kMaxPictureSide) +
         " a picture may have";
}
}  // namespace

std::pair<int, int> Resources::PictureSize(const std::string& file) {
  // PNG: the signature, then the IHDR chunk with width and height. JPEG: the first start-of-frame
  // marker.
  std::ifstream in(file, std::ios::binary);
  // Just enough for a PNG's size: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then 4
  // each of width and height. A shorter file of either format gives {0, 0}.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
  // A size beyond int becomes INT32_MAX instead of a negative number, so the check against
  // kMaxPictureSide still refuses it.
  auto clampInt = [](uint32_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int>(v); };
  if (std::memcmp(head, kPngSignature, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0)
    return {clampInt(BigEndian32(head + 16)), clampInt(BigEndian32(head + 20))};
  if (head[0] == 0xFF && head[1] == 0xD8) {
    in.seekg(2);
    unsigned char seg[9];
    while (in.read(reinterpret_cast<char*>(seg), 4) && seg[0] == 0xFF) {
      // The length counts its own two bytes but not the marker: FF E0 00 10 has length 16, which
      // leaves 14 bytes to skip.
      int marker = seg[1], len = (seg[2] << 8) | seg[3];
      // C4, C8 and CC lie in the start-of-frame range but are not frames, so they carry no picture
      // size.
      bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        if (!in.read(reinterpret_cast<char*>(seg), 5)) break;
        // The five bytes are precision, height, width, with height first: 08 01 00 02 00 is 256
        // high and 512 wide, returned as {512, 256}.
        return {(seg[3] << 8) | seg[4], (seg[1] << 8) | seg[2]};
      }
      // A length that does not even cover itself would make the seek go backwards.
      if (len < 2) break;
      in.seekg(len - 2, std::ios::cur);
    }
  }
  return {0, 0};
}

const std::string& Resources::LastPictureError() { return g_lastPictureError; }

namespace {
// PNG's checksum (CRC-32 of ISO 3309, as zlib computes it).
uint32_t PngCrc(uint32_t crc, const unsigned char* p, size_t n) {
  // Built once: the effect of each possible byte on the checksum, so that a byte costs one lookup.
  // The inversion before and after is left to the caller.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

// Why a PNG file's chunks are not whole ("" when they are): each chunk's length within the file and
// its checksum right, up to the closing IEND.
std::string PngChunksWhole(const std::string& bytes) {
  size_t at = 8;
  // A chunk takes 12 bytes besides its data (length, type, checksum). This condition also keeps
  // the subtraction below from wrapping around.
  while (at + 12 <= bytes.size()) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    const uint32_t length = BigEndian32(p);
    // Compared by subtraction so that a huge length cannot overflow a sum. With 100 bytes and a
    // chunk at 33, up to 55 bytes of data fit.
    if (length > bytes.size() - at - 12) return "the file is cut short";
    // The checksum covers the chunk's type and data but not its length field, hence the start at p
    // + 4 and the 4 extra bytes.
    const uint32_t crc = PngCrc(0xFFFFFFFFu, p + 4, size_t(length) + 4) ^ 0xFFFFFFFFu;
    if (crc != BigEndian32(p + 8 + length)) return "a part of the file is damaged (its checksum is wrong)";
    if (std::memcmp(p + 4, "IEND", 4) == 0) return "";
    // After the signature, a 13-byte IHDR moves this from 8 to 33.
    at += size_t(length) + 12;
  }
  return "the file is cut short";
}
}  // namespace

// Reads the whole file into memory but leaves the caches, the log and LastPictureError alone. The
// size is judged before the chunks, so a picture both too large and damaged is reported as too
// large.
Resources::PictureFacts Resources::InspectPicture(const std::string& path) {
  PictureFacts f;
  const std::string file = Resolve(path, {".png", ".jpg", ""});
  if (file.empty()) {
    f.known = true;
    f.error = "no such file";
    return f;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  static const char kPng[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0;
  auto [w, h] = PictureSize(file);
  f.known = true;
  if (!png) {
    // The game's pictures are PNG files and are decoded as nothing else (LoadTexture).
    f.error = "not a PNG picture (its first bytes are not a PNG signature and header)";
    return f;
  }
  f.width = w;
  f.height = h;
  if (w <= 0 || h <= 0) {
    f.error = "its header does not say its size";
  } else if (TooLarge(w, h)) {
    f.error = TooLargeText(w, h);
  } else if (png) {
    f.error = PngChunksWhole(bytes);
  }
  return f;
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
  auto& cache = Textures();
  // Cleared before the cache is looked at, so a hit leaves no reason from an earlier picture
  // behind.
  g_lastPictureError.clear();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // A picture already found missing or unreadable is not looked for (and reported) again: screens
  // ask for their pictures each time they refresh.
  if (Missing().count("picture:" + path)) {
    g_lastPictureError = PictureErrors()[path];
    return nullptr;
  }
  std::string file = Resolve(path, {".png", ".jpg", ""});
  if (file.empty()) {
    // This also adds the "picture:" entry that makes the next request return early.
    LogMissing("picture", path);
    g_lastPictureError = PictureErrors()[path] = "no such file";
    return nullptr;
  }
  // Every refusal after the file is found goes through here, so it is logged, remembered until
  // ClearCache and given as the last error in one step.
  auto refuse = [&](const std::string& why) {
    Log::Write("Resources: cannot read picture \"" + path + "\": " + why);
    Missing().insert("picture:" + path);
    g_lastPictureError = PictureErrors()[path] = why;
    return nullptr;
  };
  auto tooLarge = [](int w, int h) { return w > kMaxPictureSide || h > kMaxPictureSide; };
  auto sizeText = [](int w, int h) {
    return std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " + std::to_string(kMaxPictureSide) +
           " x " + std::to_string(kMaxPictureSide) + " a picture may have";
  };
  // The game's pictures are PNG files: decoded as PNG and nothing else (by their content SDL_image
  // would read a dozen formats, some of which claim any size in a few bytes), and only once the
  // header has said the size.
  if (!IsPng(file)) return refuse("not a PNG picture (its first bytes are not a PNG signature and header)");
  // A header without a size gives {0, 0} and passes here; the decoder then decides.
  if (auto [w, h] = PictureSize(file); tooLarge(w, h)) return refuse(sizeText(w, h));
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return refuse(SDL_GetError());
  SDL_Surface* raw = IMG_LoadPNG_RW(rw);
  // IMG_LoadPNG_RW does not close the stream, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  if (!raw) return refuse(IMG_GetError());
  if (tooLarge(raw->w, raw->h)) {  // the header said otherwise
    std::string why = sizeText(raw->w, raw->h);
    SDL_FreeSurface(raw);
    return refuse(why);
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is the layout GetPixel
  // and Alpha index.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return refuse("cannot convert it to RGBA");
  auto t = std::make_shared<Texture>();
  t->width = s->w;
  t->height = s->h;
  t->name = path;
  t->id = g_nextTexture++;
  t->rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  // Copied row by row because a surface's pitch may be larger than width * 4, while `rgba` has no
  // padding between rows.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(t->rgba.data() + static_cast<size_t>(y) * s->w * 4,
                static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch, static_cast<size_t>(s->w) * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  cache[path] = t;
  return t;
}

// The sprite covers the whole texture and is shared by all who ask for this path, so changing its
// pivot or scale changes it for everyone. Failures are logged and remembered by LoadTexture.
std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
  auto& cache = Sprites();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto tex = LoadTexture(path);
  if (!tex) return nullptr;
  auto sp = std::make_shared<Sprite>();
  sp->texture = tex;
  sp->w = tex->width;
  sp->h = tex->height;
  sp->name = path;
  cache[path] = sp;
  return sp;
}

std::shared_ptr<SoundClip> Resources::LoadSound(const std::string& path) {
  auto& cache = Sounds();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string file = Resolve(path, {".ogg", ".wav", ""});
  // A sound still on its way (LateFiles): a clip of its coming file, silent and 0 s long until it is
  // there; it is asked for now.
  const bool late = file.empty() && !(file = LateFiles::Find(path, {".ogg", ".wav"})).empty();
  if (file.empty()) {
    LogMissing("sound", path);
    return nullptr;
  }
  auto c = std::make_shared<SoundClip>();
  c->name = path;
  c->file = file;
  c->length = late ? 0.f : SoundLength(file);
  // Cached before it is asked for: should the fetch deliver at once, Refresh must already find the
  // clip to set its length.
  cache[path] = c;
  if (late) LateFiles::Want(file);
  return c;
}

// Clips are changed in place, so those already handed out get the new length. They are matched by
// full path, which LateFiles builds the same way in Find and Arrived.
void Resources::Refresh(const std::string& file) {
  for (auto& [path, clip] : Sounds())
    if (clip && clip->file == file) clip->length = SoundLength(file);
}

GameObject* Resources::LoadTemplate(const std::string& path) {
  Scene* s = Scene::Current();
  return s ? s->LoadTemplate(path) : nullptr;
}

// Objects still held elsewhere live on through their shared pointers; the next load makes new
// ones. Missing and PictureErrors go together, since LoadTexture reads one on the word of the
// other.
void Resources::ClearCache() {
  Textures().clear();
  Sprites().clear();
  Sounds().clear();
  Missing().clear();
  PictureErrors().clear();
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  // Rows are stored top first while y counts from the bottom, so y is flipped: in a 10 x 4
  // picture, (2, 0) is pixel 3 * 10 + 2 = 32, at byte 128.
  size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
  return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

uint8_t Texture::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + 3];
}

std::vector<Color> Texture::GetPixels(int x, int y, int w, int h) const {
  std::vector<Color> out;
  // A negative side counts as 0, as it would otherwise turn into a huge size. Positions outside
  // the picture are still filled, with the clear color, so the block keeps its full size.
  out.reserve(static_cast<size_t>(std::max(0, w)) * std::max(0, h));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.push_back(GetPixel(x + i, y + j));
  return out;
}

namespace {
bool g_failed = false;
std::string g_failMessage;
}  // namespace

void Startup::Fail(const std::string& message) {
  // The first failure is the one kept; later calls neither replace its message nor log.
  if (!g_failed) {
    g_failed = true;
    g_failMessage = message;
    // The program says why it stops on stderr itself ("pixelshot: ..."): here it goes to the log file.
    Log::WriteToFile("start-up failed: " + message);
  }
}
bool Startup::Failed() { return g_failed; }
const std::string& Startup::Message() { return g_failMessage; }
void Startup::Reset() {
  g_failed = false;
  g_failMessage.clear();
}

}  // namespace eng

ENG_RESETS("root t m g_nextTexture e g_lastPictureError g_failed g_failMessage", [] {
  eng::Resources::ClearCache();
  // Emptied directly, so that the next Root() looks for the default folder again.
  eng::RootDir().clear();
  eng::Startup::Reset();
});
