#pragma once
// The primary pointer: the left mouse button or the first finger, whichever the player uses, in
// screen coordinates (pixels of the play area, origin bottom-left). A press or release becomes visible
// on the next frame the scene runs, for exactly that frame; so a press injected between two frames
// (tests, the automation driver) reads like one from the device.
#include <cstdint>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // moved since the previous frame
  TouchPhase phase = TouchPhase::Stationary;
};

class Input {
 public:
  // Button 0 is the primary pointer; other buttons never read as pressed.
  static bool GetMouseButtonDown(int button = 0);  // pressed in this frame
  static bool GetMouseButton(int button = 0);      // held (also in the frame it was pressed)
  static bool GetMouseButtonUp(int button = 0);    // released in this frame
  static Vec3 mousePosition();                     // screen pixels, z 0

  // The pointer counts as a touch while it is held and in the frames it went down and came up;
  // further fingers add to the count.
  static int touchCount();
  // Touch 0 is the primary pointer; others report only their position.
  static Touch GetTouch(int index);

  // Injected input (tests, the driver), in screen pixels.
  static void InjectPress(Vec2 screen);
  static void InjectMove(Vec2 screen);
  static void InjectRelease();

  // Device input, fed by the window. `finger` is -1 for the mouse.
  static void PointerDown(Vec2 screen, int64_t finger = -1);
  static void PointerMove(Vec2 screen, int64_t finger = -1);
  static void PointerUp(Vec2 screen, int64_t finger = -1);
  // The pointer leaves (the window lost focus while pressed): releases it where it is.
  static void CancelAll();

  static bool IsPressed();  // held now, counting what was injected since the last frame
  static void Reset();
};

}  // namespace eng
