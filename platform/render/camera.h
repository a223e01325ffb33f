#pragma once
// The world camera: orthographic, looking down the z axis from its object's position. Its viewport
// rectangle is a fraction of the screen ((0, 0, 1, 1) is all of it); moving it shakes the view.
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/window/screen.h"

namespace eng {

class Camera : public Component {
  ENG_COMPONENT(Camera)
 public:
  Camera() = default;
  Camera(const Camera& o);
  ~Camera() override;

  float orthographicSize = 5.f;  // half the height of the view, world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
  bool clearBackground = true;
  Rect rect{0, 0, 1, 1};               // viewport, fractions of the screen (x, y from the bottom-left)
  int depth = 0;                       // cameras draw in increasing depth
  uint32_t cullingMask = 0xFFFFFFFFu;  // object layers it shows

  // The camera tagged "MainCamera", else the first enabled camera; null when there is none.
  static Camera* main();
  static const std::vector<Camera*>& all();

  // Width over height of the viewport.
  float aspect() const;
  // The viewport in screen pixels (origin bottom-left).
  Rect pixelRect() const;
  // Screen pixels; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Viewport fractions (0..1 across the viewport).
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  // The world rectangle the camera sees.
  Rect WorldView() const;
  // World (x, y) to drawable pixels, for the renderers.
  Affine2 WorldToDrawable() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace eng
