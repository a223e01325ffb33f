#pragma once
// Sounds and music under the player's sound switch, and the silence while a full-screen advert shows.
#include <string>

#include "platform/scene/scene.h"

class GameSound {
 public:
  // A one-shot sound on `obj`, removed once its clip has played; null when sound is off or paused.
  static eng::Component* PlaySound(const std::string& path, eng::GameObject* obj, float volume);
  // The same, looping and never removed by itself.
  static eng::Component* PlaySoundLooping(const std::string& path, eng::GameObject* obj, float volume);
  static eng::Component* PlayMusic(const std::string& path, eng::GameObject* obj, bool isLoop, float volume);
  // A full-screen advertisement opens (mute, stop game time) or closes (sound and time back).
  static void PauseForAdvert();
  static void ResumeAfterAdvert();

  static inline bool isPaused = false;  // while true no sound starts
};
