#pragma once
// The player's settings beyond the stored sound and vibration switches: music and effects volume and
// the screen shake of big blasts. Volumes apply through a mixing sound port that scales every new
// sound by its kind (music under "Music/", everything else an effect) and keeps the music playing
// at the chosen level; the music bed follows the sound switch.
#include <string>

class GameSettings {
 public:
  // Settings-store keys: volumes in percent (0 to 100), the shake switch 0 = on, 1 = off.
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kEffectsVolume = "EffectsVolume";
  static constexpr const char* kScreenShake = "ScreenShake";
  static constexpr int kDefaultMusicVolume = 70;
  static constexpr int kDefaultEffectsVolume = 100;
  static inline const std::string kMusicBed = "Music/bed_loop";

  // 0 to 1.
  static float MusicVolume();
  static void SetMusicVolume(float volume);
  static float EffectsVolume();
  static void SetEffectsVolume(float volume);
  static bool IsScreenShakeOn();
  static void SetScreenShake(bool on);

  // Puts the mixing port in front of the game's sound port and applies the shake switch.
  static void Install();
  // Starts the music bed when sound is on and none plays; stops it when sound is off.
  static void RefreshMusic();
  static bool IsMusicPlaying();
  // Enables or disables the camera's shake component by the switch (and recentres the view).
  static void ApplyScreenShake();
};
