// The weapons' presentation calls, on the engine's sprite and line renderers, its world camera and
// its primary pointer (through the main camera).
#include "weapons/weapon_view.h"

#include "config/engine_ports.h"
#include "platform/core/process_state.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/event_system.h"

namespace weapon_view {
namespace {

// Null-tolerant lookup behind SetSprite, GetSprite and SetColor: a null object or one without a
// sprite renderer gives null, and those calls then do nothing or return an empty picture.
eng::SpriteRenderer* Sprite(const eng::GameObject* obj) {
  return obj ? obj->GetComponent<eng::SpriteRenderer>() : nullptr;
}

// The camera on `obj`, else the main one.
eng::Camera* CameraOf(const eng::GameObject* obj) {
  if (obj)
    if (auto* c = obj->GetComponent<eng::Camera>()) return c;
  return eng::Camera::main();
}

}  // namespace

void AddPicture(eng::GameObject* obj, const std::shared_ptr<eng::Sprite>& sprite, eng::Color color, int sortingOrder) {
  if (!obj) return;
  auto* r = obj->GetComponent<eng::SpriteRenderer>();
  // An existing renderer is reused, so calling this again on the same object restyles it instead
  // of stacking a second renderer.
  if (!r) r = obj->AddComponent<eng::SpriteRenderer>();
  r->sprite = sprite;
  r->color = color;
  r->sortingOrder = sortingOrder;
}
void SetSprite(eng::GameObject* obj, const std::shared_ptr<eng::Sprite>& sprite) {
  if (auto* r = Sprite(obj)) r->sprite = sprite;
}
std::shared_ptr<eng::Sprite> GetSprite(const eng::GameObject* obj) {
  auto* r = Sprite(obj);
  return r ? r->sprite : nullptr;
}
void SetColor(eng::GameObject* obj, eng::Color color) {
  if (auto* r = Sprite(obj)) r->color = color;
}

eng::Component* FindLine(const eng::GameObject* obj) { return obj ? obj->GetComponent<eng::LineRenderer>() : nullptr; }
// A line that already exists also gets the new width and sorting order; setting both ends to
// `width` keeps the line evenly thick.
eng::Component* AddLine(eng::GameObject* obj, float width, int sortingOrder) {
  if (!obj) return nullptr;
  auto* l = obj->GetComponent<eng::LineRenderer>();
  if (!l) l = obj->AddComponent<eng::LineRenderer>();
  l->startWidth = l->endWidth = width;
  l->sortingOrder = sortingOrder;
  return l;
}
void SetLineCount(eng::Component* line, int count) {
  // The cast gives null for a null or different component, which makes the call a no-op. A
  // negative count is treated as 0.
  if (auto* l = dynamic_cast<eng::LineRenderer*>(line)) l->SetPositionCount(count < 0 ? 0 : count);
}
int GetLineCount(const eng::Component* line) {
  auto* l = dynamic_cast<const eng::LineRenderer*>(line);
  return l ? l->positionCount() : 0;
}
void SetLinePoint(eng::Component* line, int index, eng::Vec3 point) {
  auto* l = dynamic_cast<eng::LineRenderer*>(line);
  // Points exist after SetLineCount has made room for them: with a count of 2, indexes 0 and 1 are
  // written and index 2 is ignored.
  if (l && index >= 0 && index < l->positionCount()) l->SetPosition(index, point);
}
eng::Vec3 GetLinePoint(const eng::Component* line, int index) {
  auto* l = dynamic_cast<const eng::LineRenderer*>(line);
  // A bad index or component reads as the zero vector, which looks the same as a real point at the
  // origin, so check GetLineCount where that matters.
  return l && index >= 0 && index < l->positionCount() ? l->GetPosition(index) : eng::Vec3{};
}
void SetLineColors(eng::Component* line, eng::Color start, eng::Color end) {
  if (auto* l = dynamic_cast<eng::LineRenderer*>(line)) {
    l->startColor = start;
    l->endColor = end;
  }
}
void SetLineWorldSpace(eng::Component* line, bool world) {
  if (auto* l = dynamic_cast<eng::LineRenderer*>(line)) l->useWorldSpace = world;
}

void SetViewport(eng::GameObject* camera, float x, float y, float w, float h) {
  if (auto* c = CameraOf(camera)) c->rect = eng::Rect{x, y, w, h};
}
eng::Rect GetViewport(const eng::GameObject* camera) {
  auto* c = CameraOf(camera);
  // Without any camera the answer is the full screen.
  return c ? c->rect : eng::Rect{0, 0, 1, 1};
}

Pointer ReadPointer() {
  // A scripted source replaces the whole reading; none of the engine's input is mixed in.
  if (auto& source = WeaponLinks::Get().PointerSource) return source();
  Pointer p;
  p.down = eng::Input::GetMouseButtonDown(0);
  p.held = eng::Input::GetMouseButton(0);
  p.up = eng::Input::GetMouseButtonUp(0);
  // Tested in the press frame alone. In later held and release frames this is false, so a caller
  // has to remember the verdict from the press.
  p.onInterface = p.down && eng::EventSystem::IsPointerOverUI();
  const eng::Vec3 screen = eng::Input::mousePosition();
  const eng::Vec3 world = CameraPort::Current().ScreenToWorldPoint({screen.x, screen.y, 0});
  // Dropping the camera's depth puts the pointer on the z = 0 plane.
  p.world = eng::Vec3{world.x, world.y, 0};
  return p;
}

}  // namespace weapon_view

WeaponLinks& WeaponLinks::Get() {
  static WeaponLinks links;
  return links;
}

// Assigning a fresh object empties all the slots at once, while references from Get() stay valid
// because the static itself remains.
ENG_RESETS("links", [] { WeaponLinks::Get() = WeaponLinks{}; });
