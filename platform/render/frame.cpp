/*
 * Builds one picture in layers: a clear in the letterbox colour, the world once per camera from
 * the lowest depth up, then the registered passes. Draw runs that sequence, DrawIfChanged wraps it
 * in a Graphics recording that can drop a repeated picture, and Screenshot draws afresh before
 * saving. Within a camera, renderers are filtered by layer and visibility, sorted back to front
 * and drawn one by one. The pass list, id counter and last statistics are shared by the whole
 * process without locking.
 */
#include "platform/render/frame.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/render/text.h"
#include "platform/window/screen.h"

namespace eng {
namespace {
struct PassEntry {
  int id, order;
  FrameRenderer::Pass fn;
};
std::vector<PassEntry>& Passes() {
  static std::vector<PassEntry> v;
  return v;
}
int g_nextPass = 1;
FrameStats g_last;

// The sort keys are copied out once per camera, so comparing two items never goes back to the
// renderer or its transform.
struct Item {
  int layer, order;
  float z;
  uint64_t seq;
  Renderer2D* r;
};

// Touching edges count as overlap, so a rectangle of zero width or height can still be found
// visible.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

// The world rectangle a drawable rectangle shows through a world-to-drawable map.
Rect WorldRectOf(const Affine2& worldToDrawable, const Rect& drawable) {
  Affine2 inv = worldToDrawable.Inverse();
  // Two opposite corners are enough while the map only scales, moves or flips; the min and fabs
  // below put a flipped axis right.
  Vec2 a = inv.Apply({drawable.x, drawable.y}), b = inv.Apply({drawable.xMax(), drawable.yMax()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void DrawWorld() {
  const Rect game = Screen::gameRect();
  const Rect surface = Screen::drawableRect();
  std::vector<Camera*> cams = Camera::all();
  // Cameras of equal depth keep the order of Camera::all().
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // The first camera's background fills the whole surface: the play area and any margin around it.
  Graphics::SetClip(&surface);
  Graphics::FillRect(surface, cams.empty() ? FrameRenderer::emptyColor : cams.front()->backgroundColor);
  static std::vector<Item> items;
  for (Camera* cam : cams) {
    Rect pr = cam->pixelRect();
    // The camera's rectangle counts y from the bottom, the drawable from the top. With game.y 100,
    // game.h 800, pr.y 0 and pr.h 200, the top lands at 700 + 0 + 200 - 0 = 900 - 200 + 0 + 0,
    // that is 100 + 800 - 200 = 700.
    Rect vp{game.x + pr.x, game.y + game.h - (pr.y + pr.h), pr.w, pr.h};
    Rect clip = Rect::Intersect(vp, game);
    if (clip.Empty()) continue;
    // The camera's view carried on past the play area to the surface's edges, for the backdrops.
    Rect wide =
        Rect::Intersect({vp.x - game.x, vp.y - game.y, vp.w + surface.w - game.w, vp.h + surface.h - game.h}, surface);
    Graphics::SetClip(&clip);
    if (cam->clearBackground && cam != cams.front()) Graphics::FillRect(clip, cam->backgroundColor);
    WorldDrawContext ctx{cam->WorldToDrawable(), cam->WorldView()};
    const Rect wideView = WorldRectOf(ctx.worldToDrawable, wide);
    items.clear();
    for (Renderer2D* r : Renderer2D::Enabled()) {
      GameObject* o = r->gameObject();
      // The layer wraps to 0..31 to keep the shift defined: layer 37 tests bit 5.
      if (!(cam->cullingMask & (1u << (o->layer() & 31)))) continue;
      Rect b;
      // A renderer that reports no bounds is kept, and its own Draw decides.
      if (r->Bounds(b) && !Overlaps(b, r->coversWindow ? wideView : ctx.view)) continue;
      items.push_back({r->sortingLayer, r->sortingOrder, o->transform().position().z, r->sequence(), r});
    }
    // Swapping z between the two sides makes that one key descending: z 5 is drawn before z 2. The
    // sequence number settles ties, so equal items do not swap places between frames.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      // Farther (larger z, the camera looks towards +z) first.
      return std::tie(a.layer, a.order, b.z, a.seq) < std::tie(b.layer, b.order, a.z, b.seq);
    });
    for (const Item& it : items) {
      if (!it.r->coversWindow) {
        Graphics::SetClip(&clip);
        it.r->Draw(ctx);
        continue;
      }
      // Grown about its position until it covers the wide view; at the play area's own shape it
      // already does, and is drawn as it is.
      Graphics::SetClip(&wide);
      Rect b;
      Vec2 at = it.r->transform().position().xy();
      float s = it.r->Bounds(b) ? b.CoverScale(at, wideView) : 1.f;
      WorldDrawContext grown = ctx;
      // Scales about `at`: with at.x 2 and s 1.5 the offset is -1, and 2 * 1.5 - 1 is 2 again.
      if (s > 1.f) grown.worldToDrawable = ctx.worldToDrawable * Affine2{s, 0, 0, s, at.x * (1 - s), at.y * (1 - s)};
      grown.view = wideView;
      it.r->Draw(grown);
    }
    Graphics::Flush();
  }
  Graphics::SetClip(nullptr);
}
}  // namespace

Color FrameRenderer::letterboxColor{0.f, 0.f, 0.f, 1.f};
Color FrameRenderer::emptyColor{0.12f, 0.12f, 0.14f, 1.f};

int FrameRenderer::AddPass(int order, Pass pass) {
  int id = g_nextPass++;
  auto& v = Passes();
  v.push_back({id, order, std::move(pass)});
  // Passes of equal order keep the order in which they were added.
  std::stable_sort(v.begin(), v.end(), [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
  return id;
}

void FrameRenderer::RemovePass(int id) {
  auto& v = Passes();
  v.erase(std::remove_if(v.begin(), v.end(), [id](const PassEntry& p) { return p.id == id; }), v.end());
}

void FrameRenderer::Draw() {
  if (!Graphics::ready()) return;
  Graphics::BeginFrame();
  Graphics::Clear(letterboxColor);
  DrawWorld();
  auto passes = Passes();  // a pass may add or remove passes
  for (auto& p : passes) {
    if (p.fn) p.fn();
    Graphics::Flush();
    // Each pass starts unclipped, whatever the one before it left set.
    Graphics::SetClip(nullptr);
  }
  Graphics::Flush();
  // Read after the last Flush, because Flush is what counts the draw calls.
  g_last = Graphics::stats();
  TextEngine::EndFrame();
}

bool FrameRenderer::DrawIfChanged(bool force) {
  if (!Graphics::ready()) return false;
  Graphics::BeginRecording();
  Draw();
  return Graphics::EndRecording(!force);
}

void FrameRenderer::Present() {
  if (SDL_Renderer* r = Graphics::renderer()) SDL_RenderPresent(r);
}

bool FrameRenderer::Screenshot(const std::string& file, std::string* error) {
  if (!Graphics::ready()) {
    if (error) *error = "no renderer: nothing is drawn in this run";
    return false;
  }
  // A back buffer's contents cannot be relied on after SDL_RenderPresent, so the frame is drawn
  // again before it is read.
  Draw();
  return Graphics::SavePNG(file, error);
}

const FrameStats& FrameRenderer::lastStats() { return g_last; }

}  // namespace eng
