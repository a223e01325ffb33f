/*
 * Turns mouse state into pointer, click and drag calls on interface objects, and draws the
 * interface's graphics. Both halves rest on one back-to-front list of visible graphics built by
 * walking the canvases: drawing runs through it forwards and hit testing backwards, so what is
 * painted last is hit first. A press fills one shared event record, which later frames update and
 * hand to the handlers until the release ends it. Install must run for a scene before it gets
 * either input or a clean record when it is cleared.
 */
#include "platform/ui/event_system.h"

#include <cmath>
#include "platform/core/process_state.h"

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace eng {
namespace {
PointerEventData g_data;
bool g_active = false;
// Pointer position at the previous Process of a held press. A press writes it before the first
// delta is taken, so a stale value is never read.
Vec2 g_last;

// Adds an object's own graphics before its children's, so children lie on top. The clip is passed
// by value, so a mask narrows only its own subtree, never its siblings.
void Walk(GameObject* o, Rect clip, bool clipped, Canvas* canvas, std::vector<UIElement>& out) {
  if (!o->activeSelf()) return;
  for (auto& c : o->components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->enabled() && !g->destroyed()) out.push_back({g, clip, clipped, canvas});
  }
  if (o->childCount() == 0) return;
  // Comes after the object's own graphics were added, so a mask clips its descendants but not
  // itself. Nested masks intersect.
  if (auto* m = o->GetComponent<Mask>(); m && m->enabled()) {
    if (auto* rt = o->GetComponent<RectTransform>()) {
      Rect r = rt->WorldRect();
      clip = clipped ? Rect::Intersect(clip, r) : r;
      clipped = true;
    }
  }
  for (int i = 0; i < o->childCount(); ++i) Walk(o->GetChild(i), clip, clipped, canvas, out);
}

bool IsDragHandler(GameObject* o) {
  for (auto& c : o->components()) {
    if (!c->isActiveAndEnabled()) continue;
    Component* p = c.get();
    if (dynamic_cast<IDragHandler*>(p) || dynamic_cast<IBeginDragHandler*>(p) || dynamic_cast<IEndDragHandler*>(p))
      return true;
  }
  return false;
}
GameObject* FindDragHandler(GameObject* o) {
  for (; o; o = o->parent())
    if (IsDragHandler(o)) return o;
  return nullptr;
}

RaycastResult FirstHit(Vec2 p) {
  auto hits = EventSystem::RaycastAll(p);
  return hits.empty() ? RaycastResult{} : hits.front();
}
}  // namespace

// Uses the canvases as they are; callers refresh them first so that rectangles and matrices are
// current.
std::vector<UIElement> EventSystem::Collect() {
  std::vector<UIElement> out;
  for (Canvas* c : Canvas::Roots())
    if (c->gameObject()->activeInHierarchy()) Walk(c->gameObject(), {}, false, c, out);
  return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  Canvas::RefreshAll();
  auto elems = Collect();
  std::vector<RaycastResult> hits;
  for (int i = static_cast<int>(elems.size()) - 1; i >= 0; --i) {
    const UIElement& e = elems[static_cast<size_t>(i)];
    if (!e.graphic->raycastTarget) continue;
    Vec2 p;
    // The clip rectangle is in canvas world coordinates, so the point is converted for that test,
    // while the graphic takes the raw screen point.
    if (!e.canvas->ScreenToCanvasWorld(screen, p)) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    if (!e.graphic->Raycast(screen)) continue;
    hits.push_back({e.graphic->gameObject(), e.graphic, i, screen});
  }
  return hits;
}

bool EventSystem::IsPointerOverUI() { return !RaycastAll(Input::mousePosition().xy()).empty(); }

const PointerEventData* EventSystem::current() { return g_active ? &g_data : nullptr; }

// Drops a press in progress without sending its handlers a pointer-up or an end of drag.
void EventSystem::Reset() {
  g_data = PointerEventData{};
  g_active = false;
}

void EventSystem::Process() {
  Canvas::RefreshAll();
  const Vec2 pos = Input::mousePosition().xy();
  const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
  // Handlers receive this same record by reference, so a handler that clears eligibleForClick or
  // pointerDrag changes what the steps below do.
  PointerEventData& d = g_data;

  if (down) {
    d = PointerEventData{};
    d.position = d.pressPosition = pos;
    RaycastResult hit = FirstHit(pos);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
    d.rawPointerPress = hit.gameObject;
    // With no pointer-down handler, the click handler that was hit becomes the pressed object, so
    // an element that only handles clicks can still be clicked.
    GameObject* pressed = FindHandler<IPointerDownHandler>(hit.gameObject);
    if (pressed)
      Execute<IPointerDownHandler>(pressed, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    else
      pressed = FindHandler<IPointerClickHandler>(hit.gameObject);
    d.pointerPress = pressed;
    d.eligibleForClick = pressed != nullptr;
    d.pointerDrag = FindDragHandler(hit.gameObject);
    if (d.pointerDrag)
      Execute<IInitializePotentialDragHandler>(
          d.pointerDrag.get(), [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(d); });
    g_active = true;
    g_last = pos;
  }
  // A press and release seen in the same frame both run in this call; the delta is then zero.
  if (!g_active) return;

  d.position = pos;
  d.delta = pos - g_last;
  g_last = pos;
  if (d.pointerDrag && !d.dragging) {
    // The threshold is in reference pixels: 20 at a scale factor of 0.5 means 10 screen pixels of
    // travel.
    float threshold = dragThreshold * Canvas::scaleFactor();
    if (Vec2::Distance(pos, d.pressPosition) >= threshold) {
      d.dragging = true;
      Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
      // A drag taken by another object, such as a scrolling parent, ends the press early: the
      // pressed object gets its pointer-up and no click. When one object handles both, it stays
      // pressed and can still be clicked on release.
      if (d.pointerPress.get() != d.pointerDrag.get()) {
        Execute<IPointerUpHandler>(d.pointerPress.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
      }
    }
  }
  if (d.dragging && d.pointerDrag && (d.delta.x != 0 || d.delta.y != 0))
    Execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler* h) { h->OnDrag(d); });

  if (up) {
    // Hit testing again makes the click depend on where the pointer is released: sliding off the
    // pressed object cancels it. The order is pointer-up, click, end of drag.
    RaycastResult hit = FirstHit(pos);
    d.pointerCurrentRaycast = hit;
    GameObject* pressed = d.pointerPress.get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit.gameObject);
    if (pressed && pressed == clickTarget && d.eligibleForClick)
      Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
    if (d.dragging && d.pointerDrag)
      Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(d); });
    d.dragging = false;
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    g_active = false;
  }
}

void UISystem::Install(Scene& scene) {
  // The draw pass is shared by all scenes and added once; a second one would draw the interface
  // twice. The hooks belong to each scene.
  static bool passAdded = false;
  if (!passAdded) {
    FrameRenderer::AddPass(100, [] { Draw(); });
    passAdded = true;
  }
  scene.AddFrameHook([](float) { EventSystem::Process(); });
  scene.AddClearHook([] { EventSystem::Reset(); });
}

namespace {
// The drawable rectangle of an unturned element (false when it is turned or has no size).
bool DrawableRect(const Affine2& m, const Rect& r, Rect& out) {
  if (std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f || std::fabs(m.a) < 1e-6f || std::fabs(m.d) < 1e-6f)
    return false;
  Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.xMax(), r.yMax()});
  // Taking the minimum and absolute size keeps the rectangle positive when the matrix flips an
  // axis.
  out = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  return true;
}

// An element's rectangle with each side that lies on the play area's edge carried on to the surface's
// edge, in its own coordinates.
Rect CarriedToEdges(const Affine2& localToDrawable, const Rect& r, const Rect& game, const Rect& surface) {
  Rect d;
  if (!DrawableRect(localToDrawable, r, d)) return r;
  constexpr float kOnEdge = 0.5f;  // drawable pixels
  // With a play area from x 60 to 1140 on a surface from 0 to 1200, an element starting at 60.3 is
  // within the half pixel and is carried to 0, while one starting at 100 stays.
  float x0 = d.x <= game.x + kOnEdge ? std::min(d.x, surface.x) : d.x;
  float y0 = d.y <= game.y + kOnEdge ? std::min(d.y, surface.y) : d.y;
  float x1 = d.xMax() >= game.xMax() - kOnEdge ? std::max(d.xMax(), surface.xMax()) : d.xMax();
  float y1 = d.yMax() >= game.yMax() - kOnEdge ? std::max(d.yMax(), surface.yMax()) : d.yMax();
  Rect local;
  DrawableRect(localToDrawable.Inverse(), {x0, y0, x1 - x0, y1 - y0}, local);
  return local;
}
}  // namespace

void UISystem::Draw() {
  Canvas::RefreshAll();
  const Rect game = Screen::gameRect();
  const Rect surface = Screen::drawableRect();
  const Affine2 s2d = Screen::ScreenToDrawableMatrix();
  // A covering backdrop grows about the play area's middle until the play area covers the surface.
  const Vec2 mid = game.center();
  const float cover = game.CoverScale(mid, surface);
  // Scales about mid, which stays in place: with cover 1.25 and mid 500, x 500 maps to 625 - 125 =
  // 500 and x 100 to 0.
  const Affine2 grow{cover, 0, 0, cover, mid.x * (1 - cover), mid.y * (1 - cover)};
  UIDrawContext ctx;
  for (const UIElement& e : EventSystem::Collect()) {
    // Canvas world coordinates to drawable pixels: screen pixels for an overlay, else through the camera.
    Affine2 toDrawable = s2d;
    ctx.pixelScale = Canvas::scaleFactor();
    const bool overlay = e.canvas->renderMode != Canvas::RenderMode::WorldSpace;
    if (!overlay) {
      Camera* cam = e.canvas->ViewCamera();
      if (!cam) continue;
      toDrawable = cam->WorldToDrawable();
      // The length of one canvas unit in drawable pixels, kept at 0.01 or more.
      Vec2 unit = (toDrawable * e.canvas->gameObject()->transform().WorldMatrix()).ApplyVector({1, 0});
      ctx.pixelScale = std::max(0.01f, unit.Length());
    }
    Rect clip = game;
    ctx.rect = e.graphic->rect();
    if (e.clipped) {
      Vec2 a = toDrawable.Apply({e.clip.x, e.clip.y}), b = toDrawable.Apply({e.clip.xMax(), e.clip.yMax()});
      Rect c{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      clip = Rect::Intersect(c, game);
    }
    // Only unclipped overlay elements may reach beyond the play area; a mask or a world canvas
    // turns bleeding off.
    const Bleed bleed = overlay && !e.clipped ? e.graphic->bleed : Bleed::None;
    // Must precede localToDrawable below, which is built from the grown matrix.
    if (bleed == Bleed::Cover) toDrawable = grow * toDrawable;
    if (bleed != Bleed::None) clip = surface;
    Graphics::SetClip(&clip);
    ctx.localToDrawable = toDrawable * e.graphic->gameObject()->transform().WorldMatrix();
    if (bleed == Bleed::Edges) ctx.rect = CarriedToEdges(ctx.localToDrawable, ctx.rect, game, surface);
    e.graphic->Draw(ctx);
  }
  Graphics::Flush();
  Graphics::SetClip(nullptr);
}

}  // namespace eng

ENG_RESETS("g_data g_active g_last dragThreshold", [] {
  eng::EventSystem::Reset();
  eng::EventSystem::dragThreshold = 20.f;
});
