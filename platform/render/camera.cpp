/*
 * Keeps the list of enabled cameras and converts points between world, screen, viewport and
 * drawable coordinates. The conversions share one scale for both axes, the viewport's height in
 * pixels over twice orthographicSize, and are centred on the camera's position.
 */
#include "platform/render/camera.h"

#include <algorithm>

namespace eng {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> v;
  return v;
}
void Unregister(Camera* c) {
  auto& v = Cameras();
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

// The copy does not enter the camera list here; it joins through its own OnEnable.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographicSize(o.orthographicSize),
      backgroundColor(o.backgroundColor),
      clearBackground(o.clearBackground),
      rect(o.rect),
      depth(o.depth),
      cullingMask(o.cullingMask) {}

// Also removes a camera that was never disabled, so the list keeps no dangling pointer.
Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
  // The check keeps a camera from being listed, and so drawn, twice.
  if (std::find(Cameras().begin(), Cameras().end(), this) == Cameras().end()) Cameras().push_back(this);
}
void Camera::OnDisable() { Unregister(this); }

const std::vector<Camera*>& Camera::all() { return Cameras(); }

Camera* Camera::main() {
  for (Camera* c : Cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return Cameras().empty() ? nullptr : Cameras().front();
}

Rect Camera::pixelRect() const {
  float W = Screen::width(), H = Screen::height();
  return {rect.x * W, rect.y * H, rect.w * W, rect.h * H};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.h > 0 ? r.w / r.h : Screen::kAspect;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Rect r = pixelRect();
  Vec3 c = gameObject()->transform().position();
  // With a viewport 1000 pixels high and size 5, k is 100, so a point 2 units right of the camera
  // lands 200 pixels right of the centre. A size of 0 sends every point to the centre.
  float k = orthographicSize > 0 ? r.h / (2.f * orthographicSize) : 0.f;
  return {r.x + r.w * 0.5f + (world.x - c.x) * k, r.y + r.h * 0.5f + (world.y - c.y) * k, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Rect r = pixelRect();
  Vec3 c = gameObject()->transform().position();
  float k = r.h > 0 ? (2.f * orthographicSize) / r.h : 0.f;
  return {c.x + (screen.x - r.x - r.w * 0.5f) * k, c.y + (screen.y - r.y - r.h * 0.5f) * k, c.z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Rect r = pixelRect();
  Vec3 s = WorldToScreenPoint(world);
  return {r.w > 0 ? (s.x - r.x) / r.w : 0.f, r.h > 0 ? (s.y - r.y) / r.h : 0.f, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Rect r = pixelRect();
  return ScreenToWorldPoint({r.x + v.x * r.w, r.y + v.y * r.h, v.z});
}

Rect Camera::WorldView() const {
  Vec3 c = gameObject()->transform().position();
  float hh = orthographicSize, hw = orthographicSize * aspect();
  return {c.x - hw, c.y - hh, 2 * hw, 2 * hh};
}

Affine2 Camera::WorldToDrawable() const {
  Rect r = pixelRect();
  Vec3 c = gameObject()->transform().position();
  float k = orthographicSize > 0 ? r.h / (2.f * orthographicSize) : 0.f;
  // The same mapping as WorldToScreenPoint in matrix form; the screen-to-drawable step is applied
  // after it, hence on the left.
  Affine2 toScreen{k, 0, 0, k, r.x + r.w * 0.5f - c.x * k, r.y + r.h * 0.5f - c.y * k};
  return Screen::ScreenToDrawableMatrix() * toScreen;
}

}  // namespace eng
