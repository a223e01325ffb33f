#include "platform/render/graphics.h"

#include <SDL_image.h>

#include <unordered_map>

#include "platform/core/log.h"

namespace eng {
namespace {
SDL_Renderer* g_r = nullptr;
struct GpuEntry {
  std::weak_ptr<Texture> owner;  // empty for pictures not held by a shared pointer
  SDL_Texture* tex = nullptr;
};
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
bool g_clipOn = false;
SDL_Rect g_clip{};
FrameStats g_stats;
std::vector<std::function<void()>>& DetachHooks() {
  static std::vector<std::function<void()>> v;
  return v;
}

SDL_Texture* Upload(const Texture& t) {
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * t.height * 4) return nullptr;
  // Transparent pixels take the average colour of their visible neighbours.
  std::vector<uint8_t> px = t.rgba;
  const int w = t.width, h = t.height;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      size_t i = (size_t(y) * w + x) * 4;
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
  SDL_UpdateTexture(tex, nullptr, px.data(), w * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  ++g_stats.textureUploads;
  return tex;
}

void FreeAll() {
  for (auto& [k, e] : g_cache)
    if (e.tex) SDL_DestroyTexture(e.tex);
  g_cache.clear();
  g_lastKey = nullptr;
  g_lastTex = nullptr;
}
}  // namespace

void Graphics::Attach(SDL_Renderer* r) {
  if (g_r && g_r != r) Detach();
  g_r = r;
}

void Graphics::AddDetachHook(std::function<void()> hook) { DetachHooks().push_back(std::move(hook)); }

void Graphics::Detach() {
  for (auto& h : DetachHooks()) h();
  g_verts.clear();
  g_idx.clear();
  g_batchTex = nullptr;
  FreeAll();
  g_r = nullptr;
  g_clipOn = false;
}

SDL_Renderer* Graphics::renderer() { return g_r; }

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
    if (it->second.tex) SDL_DestroyTexture(it->second.tex);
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
  Flush();
  if (it->second.tex) SDL_DestroyTexture(it->second.tex);
  g_cache.erase(it);
  g_lastKey = nullptr;
}

void Graphics::Flush() {
  if (!g_r || g_idx.empty()) {
    g_verts.clear();
    g_idx.clear();
    return;
  }
  SDL_RenderGeometry(g_r, g_batchTex, g_verts.data(), int(g_verts.size()), g_idx.data(), int(g_idx.size()));
  ++g_stats.drawCalls;
  g_stats.triangles += int(g_idx.size() / 3);
  g_verts.clear();
  g_idx.clear();
}

void Graphics::SetClip(const Rect* clip) {
  if (!g_r) return;
  SDL_Rect r{};
  if (clip) {
    int x0 = int(std::floor(clip->x)), y0 = int(std::floor(clip->y));
    int x1 = int(std::ceil(clip->x + clip->w)), y1 = int(std::ceil(clip->y + clip->h));
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  bool on = clip != nullptr;
  if (on == g_clipOn && (!on || SDL_RectEquals(&r, &g_clip))) return;
  Flush();
  g_clipOn = on;
  g_clip = r;
  if (!on) {
    SDL_RenderSetClipRect(g_r, nullptr);
  } else if (r.w == 0 || r.h == 0) {
    // SDL treats an empty clip as none: clip to a pixel outside the surface instead.
    SDL_Rect off{-2, -2, 1, 1};
    SDL_RenderSetClipRect(g_r, &off);
  } else {
    SDL_RenderSetClipRect(g_r, &r);
  }
}

SDL_Color Graphics::ToSDL(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Graphics::Clear(Color c) {
  if (!g_r) return;
  Flush();
  SDL_Color s = ToSDL(c);
  SDL_RenderSetClipRect(g_r, nullptr);
  g_clipOn = false;
  SDL_SetRenderDrawColor(g_r, s.r, s.g, s.b, s.a);
  SDL_RenderClear(g_r);
}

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
  int base = int(g_verts.size());
  for (int i = 0; i < 4; ++i) g_verts.push_back({{p[i].x, p[i].y}, color[i], {uv[i].x, uv[i].y}});
  for (int i : {0, 1, 2, 0, 2, 3}) g_idx.push_back(base + i);
}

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

bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!g_r) return false;
  Flush();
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, file.c_str());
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
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = g_cache.erase(it);
    } else {
      ++it;
    }
  }
  g_lastKey = nullptr;
}
const FrameStats& Graphics::stats() { return g_stats; }

}  // namespace eng
