/*
 * Turns pointer events into the per-frame answers of the input queries. Each event stamps the
 * number of the coming frame on g_p, and the queries compare those stamps with the current frame,
 * so a press or release passes by itself and nothing has to be cleared every frame. One finger or
 * the mouse owns the primary pointer until it lifts, while further fingers wait in g_extraFingers.
 * The Inject calls take the same path as the mouse, with -1 as the finger.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/core/time.h"

namespace eng {
namespace {
// Next() is at least 1, so no stamped frame equals 0.
constexpr uint64_t kNever = 0;

struct Pointer {
  bool pressed = false;  // after every event so far
  int64_t owner = 0;     // -1 mouse, else the finger id that holds the primary pointer
  uint64_t downFrame = kNever, upFrame = kNever, movedFrame = kNever;
  Vec2 pos, deltaBase;  // deltaBase: where it was when the frame that sees the move began
};
Pointer g_p;
std::vector<std::pair<int64_t, Vec2>> g_extraFingers;

uint64_t Now() { return Time::frameCount(); }
// Events arrive between frames and belong to the next one.
uint64_t Next() { return Time::frameCount() + 1; }

void Move(Vec2 p) {
  // Only the first move bound for a frame sets the base: going from 10 to 12 to 15 before one
  // frame gives a delta of 5, not 3.
  if (g_p.movedFrame != Next()) g_p.deltaBase = g_p.pos;
  g_p.movedFrame = Next();
  g_p.pos = p;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && g_p.downFrame != kNever && g_p.downFrame == Now(); }

bool Input::GetMouseButtonUp(int button) { return button == 0 && g_p.upFrame != kNever && g_p.upFrame == Now(); }

bool Input::GetMouseButton(int button) {
  if (button != 0 || g_p.downFrame == kNever || g_p.downFrame > Now()) return false;
  // A tap between frames 7 and 8 stamps both with 8: in frame 8 down and up both read true while
  // held reads false. An up stamp older than the down stamp belongs to an earlier press.
  bool releasedSince = g_p.upFrame >= g_p.downFrame && g_p.upFrame <= Now();
  return !releasedSince;
}

Vec3 Input::mousePosition() { return {g_p.pos.x, g_p.pos.y, 0}; }

int Input::touchCount() {
  bool primary = GetMouseButton(0) || GetMouseButtonDown(0) || GetMouseButtonUp(0);
  return (primary ? 1 : 0) + static_cast<int>(g_extraFingers.size());
}

Touch Input::GetTouch(int index) {
  Touch t;
  bool primary = GetMouseButton(0) || GetMouseButtonDown(0) || GetMouseButtonUp(0);
  if (!primary) ++index;  // no primary touch: index 0 is the first extra finger
  if (index == 0) {
    t.fingerId = 0;
    t.position = g_p.pos;
    bool moved = g_p.movedFrame == Now();
    t.deltaPosition = moved ? g_p.pos - g_p.deltaBase : Vec2{};
    if (GetMouseButtonDown(0))
      t.phase = TouchPhase::Began;
    else if (GetMouseButtonUp(0))
      t.phase = TouchPhase::Ended;
    else
      t.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
  }
  size_t extra = static_cast<size_t>(index - 1);
  if (extra < g_extraFingers.size()) {
    // This is a place in the list, not the device's finger id, so it shifts when an earlier finger
    // lifts.
    t.fingerId = static_cast<int>(extra + 1);
    t.position = g_extraFingers[extra].second;
  }
  return t;
}

void Input::InjectPress(Vec2 s) { PointerDown(s, -1); }
void Input::InjectMove(Vec2 s) { PointerMove(s, -1); }
void Input::InjectRelease() { PointerUp(g_p.pos, -1); }

void Input::PointerDown(Vec2 s, int64_t finger) {
  if (g_p.pressed) {
    // A second finger while the first holds the pointer.
    if (finger >= 0 && finger != g_p.owner) g_extraFingers.emplace_back(finger, s);
    return;
  }
  g_p.pressed = true;
  g_p.owner = finger;
  g_p.pos = s;
  // The jump to the press point is no drag, so a hover move bound for the same frame must not
  // leave its older base behind.
  g_p.deltaBase = s;
  g_p.downFrame = Next();
}

void Input::PointerMove(Vec2 s, int64_t finger) {
  if (g_p.pressed && finger != g_p.owner) {
    for (auto& f : g_extraFingers)
      if (f.first == finger) f.second = s;
    return;
  }
  Move(s);
}

void Input::PointerUp(Vec2 s, int64_t finger) {
  if (!g_p.pressed || finger != g_p.owner) {
    g_extraFingers.erase(std::remove_if(g_extraFingers.begin(), g_extraFingers.end(),
                                        [finger](const auto& f) { return f.first == finger; }),
                         g_extraFingers.end());
    return;
  }
  // A release at another place counts as a last move in the same frame, so its delta is not lost.
  if (s.x != g_p.pos.x || s.y != g_p.pos.y) Move(s);
  g_p.pressed = false;
  g_p.upFrame = Next();
}

void Input::CancelAll() {
  g_extraFingers.clear();
  if (g_p.pressed) {
    g_p.pressed = false;
    g_p.upFrame = Next();
  }
}

bool Input::IsPressed() { return g_p.pressed; }

void Input::Reset() {
  g_p = Pointer{};
  g_extraFingers.clear();
}

}  // namespace eng

ENG_RESETS("g_p g_extraFingers", [] { eng::Input::Reset(); });
