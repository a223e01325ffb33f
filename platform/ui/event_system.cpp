#include "platform/ui/event_system.h"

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
Vec2 g_last;

void Walk(GameObject* o, Rect clip, bool clipped, Canvas* canvas, std::vector<UIElement>& out) {
  if (!o->activeSelf()) return;
  for (auto& c : o->components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->enabled() && !g->destroyed()) out.push_back({g, clip, clipped, canvas});
  }
  if (o->childCount() == 0) return;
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
    if (!e.canvas->ScreenToCanvasWorld(screen, p)) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    if (!e.graphic->Raycast(screen)) continue;
    hits.push_back({e.graphic->gameObject(), e.graphic, i, screen});
  }
  return hits;
}

bool EventSystem::IsPointerOverUI() { return !RaycastAll(Input::mousePosition().xy()).empty(); }

const PointerEventData* EventSystem::current() { return g_active ? &g_data : nullptr; }

void EventSystem::Reset() {
  g_data = PointerEventData{};
  g_active = false;
}

void EventSystem::Process() {
  Canvas::RefreshAll();
  const Vec2 pos = Input::mousePosition().xy();
  const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
  PointerEventData& d = g_data;

  if (down) {
    d = PointerEventData{};
    d.position = d.pressPosition = pos;
    RaycastResult hit = FirstHit(pos);
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
    d.rawPointerPress = hit.gameObject;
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
  if (!g_active) return;

  d.position = pos;
  d.delta = pos - g_last;
  g_last = pos;
  if (d.pointerDrag && !d.dragging) {
    float threshold = dragThreshold * Canvas::scaleFactor();
    if (Vec2::Distance(pos, d.pressPosition) >= threshold) {
      d.dragging = true;
      Execute<IBeginDragHandler>(d.pointerDrag.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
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
  static bool passAdded = false;
  if (!passAdded) {
    FrameRenderer::AddPass(100, [] { Draw(); });
    passAdded = true;
  }
  scene.AddFrameHook([](float) { EventSystem::Process(); });
  scene.AddClearHook([] { EventSystem::Reset(); });
}

void UISystem::Draw() {
  Canvas::RefreshAll();
  const Rect game = Screen::gameRect();
  const Affine2 s2d = Screen::ScreenToDrawableMatrix();
  UIDrawContext ctx;
  for (const UIElement& e : EventSystem::Collect()) {
    // Canvas world coordinates to drawable pixels: screen pixels for an overlay, else through the camera.
    Affine2 toDrawable = s2d;
    ctx.pixelScale = Canvas::scaleFactor();
    if (e.canvas->renderMode == Canvas::RenderMode::WorldSpace) {
      Camera* cam = e.canvas->ViewCamera();
      if (!cam) continue;
      toDrawable = cam->WorldToDrawable();
      Vec2 unit = (toDrawable * e.canvas->gameObject()->transform().WorldMatrix()).ApplyVector({1, 0});
      ctx.pixelScale = std::max(0.01f, unit.Length());
    }
    Rect clip = game;
    if (e.clipped) {
      Vec2 a = toDrawable.Apply({e.clip.x, e.clip.y}), b = toDrawable.Apply({e.clip.xMax(), e.clip.yMax()});
      Rect c{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      clip = Rect::Intersect(c, game);
    }
    Graphics::SetClip(&clip);
    ctx.localToDrawable = toDrawable * e.graphic->gameObject()->transform().WorldMatrix();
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
