#pragma once
// Vibration: the device's default vibration, a plain vibration and seven presets. On the desktop a
// connected game controller rumbles; without one every request is only recorded, which is also what
// tests read.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

enum class HapticKind { DeviceDefault, Vibrate, Preset };

struct HapticRecord {
  HapticKind kind = HapticKind::Vibrate;
  HapticPreset preset = HapticPreset::Selection;  // for HapticKind::Preset
  bool rumbled = false;                           // a controller played it
};

class Haptics {
 public:
  static void DeviceVibrate();
  static void Vibrate();
  static void Play(HapticPreset preset);

  // What was asked for, oldest first (the last few thousand requests).
  static const std::vector<HapticRecord>& History();
  static void ClearHistory();
  static bool HasRumble();
  static std::string Name(HapticPreset preset);

  // Game controllers come and go (the window passes SDL's events on).
  static void OpenController(int deviceIndex);
  static void ControllerRemoved(int instanceId);
  static void CloseControllers();

 private:
  static void Rumble(HapticRecord rec, float low, float high, uint32_t ms);
};

}  // namespace eng
