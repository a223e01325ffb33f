/*
 * Watches for a phone changing between upright and sideways and acts on the change alone. Turning
 * sideways cancels input and pauses the game, while turning upright only lowers the flag and
 * leaves the pause in place.
 */
#include "platform/window/turned_phone.h"
#include "platform/core/process_state.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/window/app_events.h"

namespace eng {
namespace {
bool g_showing = false;
}  // namespace

// A touch window of 844x390 is turned; 1024x768 is not, since 768 is above the limit, and neither
// is a square one.
bool TurnedPhone::IsTurned(Vec2 p, bool touchScreen) { return touchScreen && p.x > p.y && p.y < kPhoneShortSide; }

void TurnedPhone::Update(Vec2 windowPoints, bool touchScreen) {
  bool turned = IsTurned(windowPoints, touchScreen);
  if (turned == g_showing) return;
  g_showing = turned;
  if (turned) {
    Input::CancelAll();  // a finger that was aiming lets go
    GamePause::Pause("the phone is on its side");
  } else {
    Log::Write("Window: the phone is upright again; the game waits for a tap");
  }
}

bool TurnedPhone::Showing() { return g_showing; }
void TurnedPhone::Reset() { g_showing = false; }

}  // namespace eng

ENG_RESETS("g_showing", [] { eng::TurnedPhone::Reset(); });
