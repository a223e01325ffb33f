/*
 * Keeps a list of enabled canvases, fits the root overlays to the window and converts between
 * reference, screen and world coordinates. OnEnable and OnDisable maintain the list; RefreshAll
 * and Roots read it. Layout depends on the current window size, so Refresh has to run again after
 * a resize before positions are used.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"

namespace eng {
namespace {
std::vector<Canvas*>& List() {
  static std::vector<Canvas*> v;
  return v;
}
void Unregister(Canvas* c) {
  auto& v = List();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

// Covers destruction without a prior OnDisable, which would leave a dangling pointer in the list;
// removing an absent canvas does nothing.
Canvas::~Canvas() { Unregister(this); }
void Canvas::OnEnable() {
  if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}
void Canvas::OnDisable() { Unregister(this); }

// Only the width counts: a 540 pixel wide screen gives 0.5, whatever its height.
float Canvas::scaleFactor() { return Screen::width() / kReferenceWidth; }

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Camera* Canvas::ViewCamera() const {
  if (renderMode != RenderMode::WorldSpace) return nullptr;
  if (Camera* c = worldCamera.get()) return c;
  return Camera::main();
}

bool Canvas::ScreenToCanvasWorld(Vec2 screen, Vec2& out) const {
  if (renderMode != RenderMode::WorldSpace) {
    out = screen;
    return true;
  }
  Camera* cam = ViewCamera();
  if (!cam) return false;
  out = cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
  return true;
}

void Canvas::Refresh() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  auto* rt = GetComponent<RectTransform>();
  if (rt) {
    if (rt->anchorMin() != Vec2{0.5f, 0.5f} || rt->anchorMax() != Vec2{0.5f, 0.5f})
      rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({kReferenceWidth, kReferenceHeight});
  }
  Transform& t = gameObject()->transform();
  float s = scaleFactor();
  // With the pivot in the middle, the position is the screen centre. A 540 x 960 screen gives
  // scale 0.5 and position (270, 480), so 1080 x 1920 covers it exactly. z is kept.
  t.SetPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, t.position().z});
  t.SetLocalScale({s, s, 1.f});
  t.SetLocalEulerAngles({0, 0, 0});
}

void Canvas::RefreshAll() {
  for (Canvas* c : List()) c->Refresh();
}

std::vector<Canvas*> Canvas::Roots() {
  std::vector<Canvas*> out;
  for (Canvas* c : List())
    if (c->isRootCanvas()) out.push_back(c);
  // World canvases lie in the world, under every overlay; then by sorting order.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    bool wa = a->renderMode == RenderMode::WorldSpace, wb = b->renderMode == RenderMode::WorldSpace;
    // World canvases win regardless of order: one with sortingOrder 5 still comes before an
    // overlay with 0. Equal canvases stay in the order they were enabled, as the sort is stable.
    if (wa != wb) return wa;
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

Canvas* Canvas::Create(const std::string& name, GameObject* parent, int sortingOrder) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<RectTransform>();
  auto* c = o->AddComponent<Canvas>();
  c->sortingOrder = sortingOrder;
  c->Refresh();
  return c;
}

GameObject* CreateUIObject(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<RectTransform>();
  return o;
}

Vec2 UISpace::ReferenceToScreen(Vec2 r) {
  float s = Canvas::scaleFactor();
  // y is flipped because the reference origin is at the top. At scale 0.5 and height 960, (100,
  // 200) becomes (50, 860).
  return {r.x * s, Screen::height() - r.y * s};
}

Vec2 UISpace::ScreenToReference(Vec2 p) {
  float s = Canvas::scaleFactor();
  return {p.x / s, (Screen::height() - p.y) / s};
}

Rect UISpace::ScreenRectToReference(const Rect& r) {
  float s = Canvas::scaleFactor();
  // The top edge in screen space is yMax, so it gives the reference y.
  return {r.x / s, (Screen::height() - r.yMax()) / s, r.w / s, r.h / s};
}

Vec3 UISpace::WorldToUI(const Camera& cam, Vec3 world) {
  Vec3 s = cam.WorldToScreenPoint(world);
  return {s.x, s.y, 0};
}

Vec3 UISpace::UIToWorld(const Camera& cam, Vec3 ui) {
  // The camera's negated z goes in as depth, 10 for a camera at z = -10; ui.z is ignored.
  return cam.ScreenToWorldPoint({ui.x, ui.y, -cam.gameObject()->transform().position().z});
}

}  // namespace eng
