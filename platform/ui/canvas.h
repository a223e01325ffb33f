#pragma once
// The interface's root: a canvas laid out on the 1080 x 1920 reference screen and scaled to the
// window's play area. Under a canvas, world coordinates are screen pixels; each element's local
// coordinates are reference pixels. Canvases draw above the world, in increasing sorting order.
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/window/screen.h"

namespace eng {

class Camera;
class RectTransform;

class Canvas : public Component {
  ENG_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceWidth = 1080.f, kReferenceHeight = 1920.f;

  // Over the screen (the usual), or placed in the world like any object and seen through a camera
  // (a bar that follows a player, say). A world canvas keeps its own transform and rectangle; its
  // elements draw above the world's sprites, and its coordinates are world units times its scale.
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  Canvas() = default;
  Canvas(const Canvas& o)
      : Component(o), sortingOrder(o.sortingOrder), renderMode(o.renderMode), worldCamera(o.worldCamera) {}
  ~Canvas() override;

  int sortingOrder = 0;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // for a world canvas; the main camera when empty

  // The camera a world canvas is seen through (null for an overlay or without any camera).
  Camera* ViewCamera() const;
  // A screen point in this canvas's world coordinates (the point itself for an overlay).
  bool ScreenToCanvasWorld(Vec2 screen, Vec2& out) const;

  // Screen pixels per reference pixel.
  static float scaleFactor();
  // A canvas with no canvas above it: it is placed over the screen.
  bool isRootCanvas() const;
  // Puts this (root) canvas over the screen: centred, scaled, 1080 x 1920.
  void Refresh();
  static void RefreshAll();
  // Enabled root canvases in drawing order: world canvases first, then by sorting order.
  static std::vector<Canvas*> Roots();

  // A new canvas object with its rectangle (the usual way to start an interface).
  static Canvas* Create(const std::string& name = "Canvas", GameObject* parent = nullptr, int sortingOrder = 0);

  void OnEnable() override;
  void OnDisable() override;
};

// Conversions between the reference screen the driver and layouts speak (1080 x 1920, origin top-left),
// screen pixels (origin bottom-left) and the world.
class UISpace {
 public:
  static Vec2 ReferenceToScreen(Vec2 refTopLeft);
  static Vec2 ScreenToReference(Vec2 screen);
  // A screen rectangle as reference pixels: x, y of its top-left corner, width, height.
  static Rect ScreenRectToReference(const Rect& screen);
  // World point to an interface world position (screen pixels) through a camera, and back.
  static Vec3 WorldToUI(const Camera& cam, Vec3 world);
  static Vec3 UIToWorld(const Camera& cam, Vec3 ui);
};

// Creates a child with a rectangle (the building block of layouts).
GameObject* CreateUIObject(const std::string& name, GameObject* parent);

}  // namespace eng
