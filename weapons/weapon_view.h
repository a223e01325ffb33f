#pragma once
// The few presentation calls the weapons make, kept in one place: pictures, lines (the yo-yo's
// string, the lightning bolt), the camera's viewport and the pointer. Below them, `WeaponLinks`: where
// the weapons reach the HUD above them (the reload bar and the hand prompt).
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/window/screen.h"

namespace weapon_view {

// ------------------------------------------------------------------------------------ pictures
// Gives `obj` a sprite renderer showing `sprite` tinted `color`, drawn in `sortingOrder`.
void AddPicture(eng::GameObject* obj, const std::shared_ptr<eng::Sprite>& sprite, eng::Color color, int sortingOrder);
// The picture shown by `obj`'s sprite renderer (nothing when it has none).
void SetSprite(eng::GameObject* obj, const std::shared_ptr<eng::Sprite>& sprite);
std::shared_ptr<eng::Sprite> GetSprite(const eng::GameObject* obj);
void SetColor(eng::GameObject* obj, eng::Color color);

// --------------------------------------------------------------------------------------- lines
// The line renderer on `obj` (null when it has none) and the operations the weapons use on it.
eng::Component* FindLine(const eng::GameObject* obj);
// Gives `obj` a line renderer (the templates' string and bolt), or returns the one it has.
eng::Component* AddLine(eng::GameObject* obj, float width, int sortingOrder);
void SetLineCount(eng::Component* line, int count);
int GetLineCount(const eng::Component* line);
void SetLinePoint(eng::Component* line, int index, eng::Vec3 point);
eng::Vec3 GetLinePoint(const eng::Component* line, int index);
void SetLineColors(eng::Component* line, eng::Color start, eng::Color end);
// true: points are world coordinates; false: the object's own coordinates.
void SetLineWorldSpace(eng::Component* line, bool world);

// -------------------------------------------------------------------------------------- camera
// The viewport rectangle, in screen fractions (x, y, w, h), of the camera on `camera` (the main
// camera when that object has none).
void SetViewport(eng::GameObject* camera, float x, float y, float w, float h);
eng::Rect GetViewport(const eng::GameObject* camera);

// ------------------------------------------------------------------------------------- pointer
// The primary pointer this frame, in world units (through the main camera).
struct Pointer {
  bool down = false;  // went down this frame
  bool held = false;  // is down (also in the frame it went down)
  bool up = false;    // came up this frame
  eng::Vec3 world{};
  // The press landed on an element of the interface (a button, a dialog, the advert banner): it
  // belongs to that element, so it never starts an aim.
  bool onInterface = false;
};
// The pointer from WeaponLinks::PointerSource when that is set, else the engine's.
Pointer ReadPointer();

}  // namespace weapon_view

// Where the weapons reach the main screen's HUD, and where their pointer comes from. An unset slot does
// nothing (or gives the default it states), so the weapons also run without any screen (tests, a bare
// scene).
struct WeaponLinks {
  // MainScreen, while it lives: the reload bar (the magazine's size and what is left in it), the hand
  // prompt (1 the look for holding, 2 the look for releasing) and its end.
  std::function<void(int type, float sum, float curNum)> OnShow_BulletProgress;
  std::function<void(int type)> OnPromptAnim;
  std::function<void()> OnKillPromptAnim;
  // Tests and tools that play a scripted pointer; unset, the engine's primary pointer through the main
  // camera.
  std::function<weapon_view::Pointer()> PointerSource;

  static WeaponLinks& Get();
};
