#pragma once
// The drawing device under every renderer: the window's SDL renderer, a cache of GPU textures for the
// game's pictures, and a batcher that gathers textured triangles and hands each run of one texture
// and one clip rectangle to SDL_RenderGeometry in a single call. All coordinates are drawable
// pixels (origin top-left).
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/window/screen.h"

namespace eng {

struct FrameStats {
  int drawCalls = 0;  // SDL_RenderGeometry calls
  int triangles = 0;
  int textureUploads = 0;
};

class Graphics {
 public:
  // Starts drawing through `renderer` (the window's). Detach frees every GPU texture.
  static void Attach(SDL_Renderer* renderer);
  static void Detach();
  // Runs just before the GPU textures go (caches of textures made elsewhere free theirs).
  static void AddDetachHook(std::function<void()> hook);
  static SDL_Renderer* renderer();
  static bool ready() { return renderer() != nullptr; }

  // The GPU copy of a picture, made on first use (straight alpha; fully transparent pixels take
  // their neighbours' colour so that filtering leaves no dark fringes).
  static SDL_Texture* TextureFor(const std::shared_ptr<Texture>& tex);
  // Drops the GPU copy (after a picture's pixels were changed in place).
  static void Invalidate(const Texture* tex);

  // Clipping for what follows (drawable pixels); null: the whole surface.
  static void SetClip(const Rect* clip);
  static void Clear(Color c);
  static void FillRect(const Rect& r, Color c);
  // A quad with corners p[0..3] going round (uv likewise; SDL texture coordinates, v down).
  static void Quad(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], SDL_Color color);
  static void Quad(SDL_Texture* tex, const Vec2 p[4], const Vec2 uv[4], const SDL_Color color[4]);
  // Triangles from the batch's vertex list (indices relative to `v`).
  static void Triangles(SDL_Texture* tex, const SDL_Vertex* v, int count, const int* idx, int idxCount);
  static void Flush();

  // Frees a GPU texture made outside the picture cache (text runs). While a frame is being recorded,
  // what was recorded so far is drawn first, so no recorded command outlives its texture.
  static void ReleaseTexture(SDL_Texture* tex);
  // Counts every GPU texture made or freed: the same address may later hold another picture.
  static void NoteTextureMade();

  // Recording a frame: between BeginRecording and EndRecording every drawing command is kept instead
  // of being sent to SDL. EndRecording then sends them, unless `skipIfSame` and they are exactly the
  // commands of the last recorded frame that was sent, with the same textures (an unchanged picture,
  // as on an idle menu): then nothing is drawn and it returns false. True when the frame was drawn.
  static void BeginRecording();
  static bool EndRecording(bool skipIfSame);

  // Draws from now on into an offscreen surface of w x h pixels instead of the window (a headless run
  // pictured on a screen of another size: a phone, a tablet, a tall window); 0 x 0 returns to the
  // window. False (and drawing unchanged) when the renderer cannot make one.
  static bool UseOffscreenSurface(int w, int h);
  // The surface drawn into: the offscreen one while it is used, else the window's (0 x 0 without a
  // renderer).
  static Vec2 SurfaceSize();

  // Reads the drawn surface (after Flush) as RGBA rows, top row first.
  static bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h);
  static bool SavePNG(const std::string& file, std::string* error = nullptr);

  static void BeginFrame();
  static const FrameStats& stats();

  static SDL_Color ToSDL(Color c);
};

}  // namespace eng
