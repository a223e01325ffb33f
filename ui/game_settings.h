#pragma once
// The player's settings beyond the stored sound and vibration switches: music and effects volume and
// the screen shake of big blasts. Volumes apply through a mixing sound port that scales every new
// sound by its kind (music under "Music/", everything else an effect) and keeps the music playing
// at the chosen level; the music bed follows the sound switch.
#include <string>
#include <utility>
#include <vector>

class GameSettings {
 public:
  // Settings-store keys: volumes in percent (0 to 100), the shake switch 0 = on, 1 = off.
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kEffectsVolume = "EffectsVolume";
  static constexpr const char* kScreenShake = "ScreenShake";
  // Set once the system's language was offered on a first start (1), so it is never offered again.
  static constexpr const char* kLanguageOffered = "LanguageOffered";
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

  static bool IsLanguageOffered();
  static void SetLanguageOffered();
  // The game's language (a stored language number) for a locale such as "pt", "pt_BR", "zh-Hant",
  // "zh_TW"; -1 when the game has no such language.
  static int LanguageOfLocale(const std::string& language, const std::string& country);
  // The first of the system's preferred languages that the game has, or -1 (always -1 without a
  // window on the screen). Tests may replace the source of the system's locales (language, country
  // pairs, most preferred first).
  static int SystemLanguage();
  using LocaleSource = std::vector<std::pair<std::string, std::string>> (*)();
  static inline LocaleSource localeSource = nullptr;

  // Puts the mixing port in front of the game's sound port and applies the shake switch.
  static void Install();
  // Starts the music bed when sound is on and none plays; stops it when sound is off.
  static void RefreshMusic();
  static bool IsMusicPlaying();
  // Enables or disables the camera's shake component by the switch (and recentres the view).
  static void ApplyScreenShake();
};
