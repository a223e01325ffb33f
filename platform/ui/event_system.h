#pragma once
// The interface's pointer events. Once per frame the event system casts the primary pointer against
// every element that catches it, nearest first, and sends the press, release, click and drags to the
// element under it, or to the nearest object above it that handles that event.
//
// Rules: the press goes to the first object (from the element hit up through its parents) that
// handles presses, else the first that handles clicks. A click fires on release when the release is
// over that same object. A drag begins once the pointer has moved `dragThreshold` reference pixels
// from where it went down; it goes to the first object that handles drags; if that is not the
// pressed object, the press is let go and no click follows. Hidden (inactive) elements, disabled
// ones and those that do not catch the pointer are passed over; masks clip what they hold.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "platform/window/screen.h"

namespace eng {

class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  int depth = 0;  // drawing position; higher is nearer
  Vec2 screenPosition;
};

struct PointerEventData {
  Vec2 position;       // screen pixels now
  Vec2 pressPosition;  // where it went down
  Vec2 delta;          // since the previous frame
  RaycastResult pointerCurrentRaycast, pointerPressRaycast;
  Ref<GameObject> pointerPress, rawPointerPress, pointerDrag;
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

class Canvas;

// One element to draw or hit, with the clip its masks give it (in its canvas's world coordinates:
// screen pixels for an overlay), and the root canvas it belongs to.
struct UIElement {
  Graphic* graphic;
  Rect clip;
  bool clipped;
  Canvas* canvas;
};

class EventSystem {
 public:
  // Reference pixels the pointer must travel before a press becomes a drag.
  static inline float dragThreshold = 20.f;

  // Every element under a screen point that catches the pointer, nearest first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // Whether the pointer is over an element that catches it.
  static bool IsPointerOverUI();
  // Handles this frame's pointer (the UI system calls it once per frame).
  static void Process();
  // The pointer's state while it is down (null otherwise).
  static const PointerEventData* current();
  static void Reset();

  // The first object from `o` up through its parents with an active, enabled component of type I.
  template <class I>
  static GameObject* FindHandler(GameObject* o) {
    for (; o; o = o->parent())
      for (auto& c : o->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
    return nullptr;
  }
  // Calls `fn` on each active, enabled component of type I on `o`; false when there was none.
  template <class I, class F>
  static bool Execute(GameObject* o, F fn) {
    if (!o) return false;
    std::vector<Ref<Component>> list;
    for (auto& c : o->components())
      if (dynamic_cast<I*>(c.get())) list.emplace_back(c.get());
    bool any = false;
    for (auto& r : list)
      if (Component* c = r.get(); c && c->isActiveAndEnabled()) {
        fn(dynamic_cast<I*>(c));
        any = true;
      }
    return any;
  }

  // Every element in drawing order (root canvases by sorting order, each depth first).
  static std::vector<UIElement> Collect();
};

// The interface's place in the frame: the event system runs once per frame (a scene frame hook) and
// the canvases draw above the world.
class UISystem {
 public:
  static void Install(Scene& scene);
  // Draws every canvas (the frame renderer's interface pass).
  static void Draw();
};

}  // namespace eng
