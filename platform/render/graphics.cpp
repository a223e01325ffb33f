/*
 * Gathers quads and triangles into one open batch and passes it on when the texture or clip
 * changes, or when Flush is called. What leaves the batch goes straight to SDL or, while
 * recording, into a command list that EndRecording compares with the last one sent. GPU textures
 * are cached by picture address, and a generation counter marks each creation and release so that
 * a reused address cannot pass for the same picture. All state is global to the process, and
 * drawing calls do nothing until Attach has supplied a renderer.
 */
#include "platform/render/graphics.h"

#include <SDL_image.h>

#include <cstring>
#include <unordered_map>

#include "platform/core/log.h"

namespace eng {
namespace {
SDL_Renderer* g_r = nullptr;
SDL_Texture* g_surface = nullptr;  // the offscreen surface drawn into instead of the window, if any
struct GpuEntry {
  std::weak_ptr<Texture> owner;  // empty for pictures not held by a shared pointer
  SDL_Texture* tex = nullptr;
};
// The key is a bare address and keeps no picture alive; the weak owner in the entry tells whether
// the address still means the same picture.
std::unordered_map<const Texture*, GpuEntry> g_cache;
// The last lookup, for runs of sprites sharing a picture.
const Texture* g_lastKey = nullptr;
std::weak_ptr<Texture> g_lastOwner;
SDL_Texture* g_lastTex = nullptr;
uint64_t g_frames = 0;

// The open batch.
SDL_Texture* g_batchTex = nullptr;
std::vector<SDL_Vertex> g_verts;
std::vector<int> g_idx;
// While this is false, the rectangle in g_clip has no meaning.
bool g_clipOn = false;
SDL_Rect g_clip{};
FrameStats g_stats;

// What is sent to SDL: immediately, or kept in a recording and sent at its end.
struct Command {
  enum Kind : uint8_t { Clip, NoClip, Clear, Geometry } kind;
  SDL_Rect rect{};    // Clip
  SDL_Color color{};  // Clear
  SDL_Texture* tex = nullptr;
  int vBegin = 0, vCount = 0, iBegin = 0, iCount = 0;  // Geometry: ranges of the recording's arrays
  bool operator==(const Command& o) const {
    return kind == o.kind && rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h &&
           color.r == o.color.r && color.g == o.color.g && color.b == o.color.b && color.a == o.color.a &&
           tex == o.tex && vBegin == o.vBegin && vCount == o.vCount && iBegin == o.iBegin && iCount == o.iCount;
  }
};
struct Recording {
  std::vector<Command> commands;
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  uint64_t textureGeneration = 0;
  void Clear() {
    commands.clear();
    verts.clear();
    idx.clear();
  }
  // Vertices are compared as bytes, so a difference such as 0.0 against -0.0 only costs a redraw.
  bool operator==(const Recording& o) const {
    auto sameBytes = [](const auto& a, const auto& b) {
      return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return textureGeneration == o.textureGeneration && commands == o.commands && sameBytes(verts, o.verts) &&
           sameBytes(idx, o.idx);
  }
};
bool g_recording = false;
size_t g_sent = 0;  // commands of the open recording already sent (a texture had to go mid-frame)
bool g_haveLast = false;
Recording g_now, g_last;
// Rises whenever a texture is made or destroyed; equal pointers in two recordings prove nothing
// unless this is equal too.
uint64_t g_textureGeneration = 0;

// `from` is read for Geometry alone, so other kinds may pass null.
void Send(const Command& c, const Recording* from) {
  switch (c.kind) {
    case Command::Clip: SDL_RenderSetClipRect(g_r, &c.rect); break;
    case Command::NoClip: SDL_RenderSetClipRect(g_r, nullptr); break;
    case Command::Clear:
      // Leaves SDL unclipped after a clear, which is what Graphics::Clear notes in g_clipOn.
      SDL_RenderSetClipRect(g_r, nullptr);
      SDL_SetRenderDrawColor(g_r, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderClear(g_r);
      break;
    case Command::Geometry:
      SDL_RenderGeometry(g_r, c.tex, from->verts.data() + c.vBegin, c.vCount, from->idx.data() + c.iBegin, c.iCount);
      break;
  }
}

// Continues from g_sent, so commands sent early in the middle of a frame are not sent again at its
// end.
void SendRecorded() {
  for (; g_sent < g_now.commands.size(); ++g_sent) Send(g_now.commands[g_sent], &g_now);
}

// Takes only clip and clear commands. Geometry needs the recording's arrays and is handled in
// Flush, which is why null is enough for Send here.
void Issue(const Command& c) {
  if (g_recording)
    g_now.commands.push_back(c);
  else
    Send(c, nullptr);
}

void DestroyTexture(SDL_Texture* tex) {
  if (!tex) return;
  // Quads still batched with it go first (a picture replaced mid-frame at the same address), then
  // whatever the open recording holds.
  if (tex == g_batchTex) {
    // While recording, Flush merely appends a command, so it has to come before SendRecorded for
    // these quads to reach SDL while the texture exists.
    Graphics::Flush();
    g_batchTex = nullptr;
  }
  if (g_recording) SendRecorded();
  SDL_DestroyTexture(tex);
  ++g_textureGeneration;
}
std::vector<std::function<void()>>& DetachHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}

// Returns null when the size is not positive, the pixel data is too short for it, or SDL cannot
// make the texture.
SDL_Texture* Upload(const Texture& t) {
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * t.height * 4) return nullptr;
  // Transparent pixels take the average colour of their visible neighbours.
  std::vector<uint8_t> px = t.rgba;
  const int w = t.width, h = t.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (size_t(y) * w + x) * 4;
      // Reads the source and writes the copy, so a filled pixel never feeds its neighbours and the
      // colour spreads by one pixel only.
      if (t.rgba[i + 3] != 0) continue;
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          size_t j = (size_t(ny) * w + nx) * 4;
          if (t.rgba[j + 3] == 0) continue;
          r += t.rgba[j];
          g += t.rgba[j + 1];
          b += t.rgba[j + 2];
          ++n;
        }
      // Alpha stays 0. With two visible neighbours of red 200 and 100 the pixel's red becomes 150;
      // with none it keeps its own colour.
      if (n) {
        px[i] = uint8_t(r / n);
        px[i + 1] = uint8_t(g / n);
        px[i + 2] = uint8_t(b / n);
      }
    }
  SDL_Texture* tex = SDL_CreateTexture(g_r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!tex) {
    Log::Write("Graphics: cannot make a texture for \"" + t.name + "\": " + SDL_GetError());
    return nullptr;
  }
  ++g_textureGeneration;
  SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++g_stats.textureUploads;
  return tex;
}

void FreeAll() {
  for (auto& [k, e] : g_cache) DestroyTexture(e.tex);
  g_cache.clear();
  g_lastKey = nullptr;
  g_lastTex = nullptr;
}
}  // namespace

void Graphics::Attach(SDL_Renderer* r) {
  // Textures belong to the renderer that made them, so the old one's are freed before switching.
  if (g_r && g_r != r) Detach();
  g_r = r;
}

void Graphics::AddDetachHook(std::function<void()> hook) { DetachHooks().push_back(std::move(hook)); }

// The renderer stays set until the end because the steps before need it: hooks may release their
// textures, the target goes back to the window, and an open recording is sent while its textures
// still exist. Hooks stay registered and run again at the next Detach.
void Graphics::Detach() {
  for (auto& h : DetachHooks()) h();
  UseOffscreenSurface(0, 0);
  if (g_recording) EndRecording(false);
  g_verts.clear();
  g_idx.clear();
  g_batchTex = nullptr;
  FreeAll();
  g_haveLast = false;
  g_last.Clear();
  g_r = nullptr;
  g_clipOn = false;
}

SDL_Renderer* Graphics::renderer() { return g_r; }

// Tries the last lookup, then the cache, then uploads. A failed upload is cached as null too, so a
// bad picture is not tried again on each draw until its entry is dropped.
SDL_Texture* Graphics::TextureFor(const std::shared_ptr<Texture>& tex) {
  if (!tex || !g_r) return nullptr;
  // An expired owner means the address may now belong to another picture: look it up properly.
  if (tex.get() == g_lastKey && !g_lastOwner.expired()) return g_lastTex;
  auto it = g_cache.find(tex.get());
  if (it != g_cache.end()) {
    // The same address may belong to a new picture once the old one is gone.
    bool stale = it->second.owner.expired() || it->second.owner.lock() != tex;
    if (!stale) {
      g_lastKey = tex.get();
      g_lastOwner = tex;
      g_lastTex = it->second.tex;
      return it->second.tex;
    }
    // The entry was made for a picture that is gone, so its texture goes before the new one is
    // uploaded.
    DestroyTexture(it->second.tex);
    g_cache.erase(it);
  }
  SDL_Texture* t = Upload(*tex);
  g_cache[tex.get()] = {tex, t};
  g_lastKey = tex.get();
  g_lastOwner = tex;
  g_lastTex = t;
  return t;
}

void Graphics::Invalidate(const Texture* tex) {
  auto it = g_cache.find(tex);
  if (it == g_cache.end()) return;
  // Quads already batched must be passed on with the old pixels.
  Flush();
  DestroyTexture(it->second.tex);
  g_cache.erase(it);
  // Otherwise the shortcut in TextureFor would hand out the destroyed texture.
  g_lastKey = nullptr;
}

void Graphics::ReleaseTexture(SDL_Texture* tex) {
  Flush();
  DestroyTexture(tex);
}

void Graphics::NoteTextureMade() { ++g_textureGeneration; }

void Graphics::BeginRecording() {
  if (!g_r || g_recording) return;
  // Runs before g_recording is set, so geometry batched earlier goes to SDL and does not become
  // part of the recording.
  Flush();
  g_recording = true;
  g_sent = 0;
  g_now.Clear();
}

bool Graphics::EndRecording(bool skipIfSame) {
  if (!g_recording) return false;
  // Still recording here, so the last batch joins the command list before the comparison.
  Flush();
  g_now.textureGeneration = g_textureGeneration;
  // Once any command has been sent early, the frame is partly drawn and must be finished, even if
  // it matches the last one.
  bool same = skipIfSame && g_sent == 0 && g_haveLast && g_now == g_last;
  if (!same) SendRecorded();
  g_recording = false;
  if (!same) {
    // The swap keeps both recordings' storage for reuse. A skipped frame leaves g_last alone, as
    // it still describes what was drawn.
    std::swap(g_now, g_last);
    g_haveLast = true;
  }
  g_now.Clear();
  return !same;
}

void Graphics::Flush() {
  if (!g_r || g_idx.empty()) {
    g_verts.clear();
    g_idx.clear();
    return;
  }
  if (g_recording) {
    Command c{Command::Geometry};
    c.tex = g_batchTex;
    // Indices stay relative to their own batch, because Send offsets the vertex pointer by vBegin.
    // A second quad batch has vBegin 4 but still uses indices 0 to 3.
    c.vBegin = int(g_now.verts.size());
    c.vCount = int(g_verts.size());
    c.iBegin = int(g_now.idx.size());
    c.iCount = int(g_idx.size());
    g_now.verts.insert(g_now.verts.end(), g_verts.begin(), g_verts.end());
    g_now.idx.insert(g_now.idx.end(), g_idx.begin(), g_idx.end());
    g_now.commands.push_back(c);
  } else {
    SDL_RenderGeometry(g_r, g_batchTex, g_verts.data(), int(g_verts.size()), g_idx.data(), int(g_idx.size()));
  }
  ++g_stats.drawCalls;
  g_stats.triangles += int(g_idx.size() / 3);
  g_verts.clear();
  g_idx.clear();
}

void Graphics::SetClip(const Rect* clip) {
  if (!g_r) return;
  SDL_Rect r{};
  if (clip) {
    // Rounds outwards so that partly covered pixels stay inside: x 10.2 with width 5.5 gives 10 to
    // 16, a width of 6.
    int x0 = int(std::floor(clip->x)), y0 = int(std::floor(clip->y));
    int x1 = int(std::ceil(clip->x + clip->w)), y1 = int(std::ceil(clip->y + clip->h));
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  bool on = clip != nullptr;
  // Setting the same clip again returns early and so does not split the batch.
  if (on == g_clipOn && (!on || SDL_RectEquals(&r, &g_clip))) return;
  // Triangles gathered so far belong to the old clip and must leave before it changes.
  Flush();
  g_clipOn = on;
  g_clip = r;
  Command c{on ? Command::Clip : Command::NoClip};
  // SDL treats an empty clip as none: clip to a pixel outside the surface instead.
  if (on) c.rect = (r.w == 0 || r.h == 0) ? SDL_Rect{-2, -2, 1, 1} : r;
  Issue(c);
}

SDL_Color Graphics::ToSDL(Color c) {
  // Out-of-range components are clamped, then rounded to nearest: 0.5 becomes 127.5 and then 128.
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Graphics::Clear(Color c) {
  if (!g_r) return;
  Flush();
  Command cmd{Command::Clear};
  cmd.color = ToSDL(c);
  g_clipOn = false;
  Issue(cmd);
}

// With no texture the quad is plain colour, and the texture coordinates have no effect.
void Graphics::FillRect(const Rect& r, Color c) {
  Vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Quad(nullptr, p, uv, ToSDL(c));
}

void Graphics::Quad(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], SDL_Color color) {
  SDL_Color c[4] = {color, color, color, color};
  Quad(tex, p, uv, c);
}

void Graphics::Quad(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], const SDL_Color color[4]) {
  if (!g_r) return;
  if (tex != g_batchTex) {
    Flush();
    g_batchTex = tex;
  }
  // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6, 4, 6,
  // 7.
  int base = int(g_verts.size());
  for (int i = 0; i < 4; ++i) g_verts.push_back({{p[i].x, p[i].y}, color[i], {uv[i].x, uv[i].y}});
  for (int i : {0, 1, 2, 0, 2, 3}) g_idx.push_back(base + i);
}

// The caller's indices must lie in 0..count-1; they are shifted by the batch's current size and
// not checked.
void Graphics::Triangles(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* idx, int idxCount) {
  if (!g_r || count <= 0) return;
  if (tex != g_batchTex) {
    Flush();
    g_batchTex = tex;
  }
  int base = int(g_verts.size());
  g_verts.insert(g_verts.end(), v, v + count);
  for (int i = 0; i < idxCount; ++i) g_idx.push_back(base + idx[i]);
}

bool Graphics::UseOffscreenSurface(int w, int h) {
  if (!g_r) return false;
  // Everything drawn so far belongs to the old target, so both the batch and the recorded commands
  // are sent before the target changes.
  Flush();
  if (g_recording) SendRecorded();
  SDL_Texture* made = nullptr;
  if (w > 0 && h > 0) {
    made = SDL_CreateTexture(g_r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return false;
  }
  if (SDL_SetRenderTarget(g_r, made) != 0) {
    if (made) SDL_DestroyTexture(made);
    return false;
  }
  // The old surface is freed only after SDL has stopped drawing into it; on failure above it stays
  // in use.
  if (g_surface) SDL_DestroyTexture(g_surface);
  g_surface = made;
  g_clipOn = false;
  g_haveLast = false;  // the next recorded frame is drawn in full
  g_last.Clear();
  return true;
}

Vec2 Graphics::SurfaceSize() {
  int w = 0, h = 0;
  if (!g_r || SDL_GetRendererOutputSize(g_r, &w, &h) != 0) return {};
  return {float(w), float(h)};
}

bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!g_r) return false;
  Flush();
  if (g_recording) SendRecorded();  // what is read must have been drawn
  if (SDL_GetRendererOutputSize(g_r, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  rgba.resize(size_t(w) * h * 4);
  // Read the whole surface: no clip, no viewport.
  SDL_RenderSetClipRect(g_r, nullptr);
  g_clipOn = false;
  if (SDL_RenderReadPixels(g_r, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) return false;
  // The screen is opaque whatever blending left in the surface's alpha.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool Graphics::SavePNG(const std::string& file, std::string* error) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!ReadPixels(px, w, h)) {
    if (error) *error = std::string("cannot read the picture back: ") + SDL_GetError();
    return false;
  }
  // The surface borrows px without copying it, so px must live until SDL_FreeSurface.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Closed here, not by the encoder: a write that fails only when the buffered bytes reach the file
  // (a full disk) shows itself when the file is closed.
  int rc = -1;
  if (SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb")) {
    rc = IMG_SavePNG_RW(s, out, 0);
    if (SDL_RWclose(out) != 0) rc = -1;
  }
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = std::string("cannot write ") + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

void Graphics::BeginFrame() {
  g_stats = {};
  // Now and then, free the GPU copies of pictures nobody holds any more.
  if (++g_frames % 600 != 0) return;
  for (auto it = g_cache.begin(); it != g_cache.end();) {
    if (it->second.owner.expired()) {
      DestroyTexture(it->second.tex);
      it = g_cache.erase(it);
    } else {
      ++it;
    }
  }
  // The remembered texture may be among those just freed.
  g_lastKey = nullptr;
}
const FrameStats& Graphics::stats() { return g_stats; }

}  // namespace eng
