#pragma once
// A phone turned on its side. The game is played upright: on a touch screen held in landscape whose
// shorter side is a phone's, the game pauses (as when the player leaves it) and a card asks to turn
// the phone back. While the card shows, no touch or key reaches the game; turned upright again, the
// card goes and the game waits under its pause for a tap, so that nothing is played by surprise.
// Tablets, which are wide enough for the play area either way, and mouse-driven windows of any shape
// never get the card.
#include "platform/core/math.h"

namespace eng {

class TurnedPhone {
 public:
  // Window points (CSS pixels in a browser): a shorter side below this is a phone's.
  static constexpr float kPhoneShortSide = 600.f;

  // What the window is now: its size in points and whether its pointer is a finger. The window calls
  // it as it opens and resizes; pauses the game as the phone is turned on its side.
  static void Update(Vec2 windowPoints, bool touchScreen);
  // Whether a window of that size and pointer is a phone on its side.
  static bool IsTurned(Vec2 windowPoints, bool touchScreen);
  // The card shows: the phone is on its side.
  static bool Showing();
  // Forgets the state (tests, a closed window); pauses nothing and resumes nothing.
  static void Reset();
};

}  // namespace eng
