/*
 * Turns vibration requests into controller rumble and keeps a record of them. DeviceVibrate,
 * Vibrate and Play each choose motor strengths and a length, then go through Rumble, which tries
 * the open controllers and adds the request to the history whether or not anything moved.
 * OpenController and ControllerRemoved keep the list of open controllers in step with the devices.
 * A browser build also asks the browser to vibrate.
 */
#include "platform/device/haptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/process_state.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace eng {
namespace {
std::vector<HapticRecord> g_history;
// Holds the open SDL handles; each is closed when it leaves the list.
std::vector<SDL_GameController*> g_controllers;
constexpr size_t kHistoryLimit = 4096;

struct Pattern {
  float low, high;
  uint32_t ms;
};
// Strength of the low- and high-frequency motors and the length of each preset.
Pattern PatternOf(HapticPreset p) {
  switch (p) {
    case HapticPreset::Selection: return {0.f, 0.35f, 25};
    case HapticPreset::Success: return {0.3f, 0.6f, 120};
    case HapticPreset::Warning: return {0.5f, 0.5f, 160};
    case HapticPreset::Failure: return {0.8f, 0.4f, 260};
    case HapticPreset::LightImpact: return {0.2f, 0.4f, 40};
    case HapticPreset::MediumImpact: return {0.5f, 0.6f, 60};
    case HapticPreset::HeavyImpact: return {1.f, 0.8f, 90};
  }
  // Reached only by a value outside the named presets; it gives a short medium buzz.
  return {0.5f, 0.5f, 50};
}
}  // namespace

void Haptics::Rumble(HapticRecord rec, float low, float high, uint32_t ms) {
  for (SDL_GameController* c : g_controllers) {
    // Scales a strength in 0..1 to SDL's 16-bit range, so 0.35 becomes 22937; a value above 1
    // would not fit. SDL returns 0 on success, and one controller that accepts is enough to mark
    // the record.
    if (SDL_GameControllerRumble(c, static_cast<Uint16>(low * 0xFFFF), static_cast<Uint16>(high * 0xFFFF), ms) == 0)
      rec.rumbled = true;
  }
#ifdef __EMSCRIPTEN__
  // In a browser the phone itself vibrates, where the browser lets a page do it.
  if (web::Vibrate(static_cast<int>(ms))) rec.rumbled = true;
#endif
  // Drops the older half at once, so the costly shift at the front happens once in 2048 requests
  // rather than on each one. A full history of 4096 goes down to 2048 and then takes the new
  // record.
  if (g_history.size() >= kHistoryLimit) g_history.erase(g_history.begin(), g_history.begin() + kHistoryLimit / 2);
  g_history.push_back(rec);
}

// The preset in the record is only a filler here, as it has meaning for HapticKind::Preset alone.
void Haptics::DeviceVibrate() { Rumble({HapticKind::DeviceDefault, HapticPreset::Selection, false}, 0.8f, 0.8f, 400); }
void Haptics::Vibrate() { Rumble({HapticKind::Vibrate, HapticPreset::Selection, false}, 0.7f, 0.7f, 250); }
void Haptics::Play(HapticPreset preset) {
  Pattern p = PatternOf(preset);
  Rumble({HapticKind::Preset, preset, false}, p.low, p.high, p.ms);
}

const std::vector<HapticRecord>& Haptics::History() { return g_history; }
void Haptics::ClearHistory() { g_history.clear(); }
bool Haptics::HasRumble() {
  return std::any_of(g_controllers.begin(), g_controllers.end(),
                     [](SDL_GameController* c) { return SDL_GameControllerHasRumble(c) == SDL_TRUE; });
}

std::string Haptics::Name(HapticPreset p) {
  switch (p) {
    case HapticPreset::Selection: return "selection";
    case HapticPreset::Success: return "success";
    case HapticPreset::Warning: return "warning";
    case HapticPreset::Failure: return "failure";
    case HapticPreset::LightImpact: return "light impact";
    case HapticPreset::MediumImpact: return "medium impact";
    case HapticPreset::HeavyImpact: return "heavy impact";
  }
  return "?";
}

void Haptics::OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // A device index shifts as devices come and go, while the instance id stays with the connected
  // device, so duplicates are found by id. A second open would put the same controller in the list
  // twice.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* c : g_controllers)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
    g_controllers.push_back(c);
    // SDL may have no name for the controller and return null, which must not be joined to a
    // string.
    const char* name = SDL_GameControllerName(c);
    Log::Write(std::string("Haptics: controller \"") + (name ? name : "?") + "\"" +
               (SDL_GameControllerHasRumble(c) ? " rumbles" : " has no rumble"));
  }
}

void Haptics::ControllerRemoved(int instanceId) {
  for (auto it = g_controllers.begin(); it != g_controllers.end(); ++it) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
      SDL_GameControllerClose(*it);
      g_controllers.erase(it);
      // Erasing made the iterator invalid, so the loop must not go on. An id that matches nothing
      // changes nothing.
      return;
    }
  }
}

void Haptics::CloseControllers() {
  for (SDL_GameController* c : g_controllers) SDL_GameControllerClose(c);
  g_controllers.clear();
}

}  // namespace eng

ENG_RESETS("g_history", [] { eng::Haptics::ClearHistory(); });
