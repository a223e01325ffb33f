// Sounds and music under the player's sound switch.
#include "config/game_sound.h"

#include "config/engine_ports.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "progress/user_data.h"

namespace {

eng::Component* StartSound(const std::string& path, eng::GameObject* obj, float volume, bool loop, bool oneShot) {
  if (!UserData::IsOpenSound()) return nullptr;
  if (GameSound::isPaused) return nullptr;
  if (!obj) return nullptr;
  // A missing sound gives a source that plays nothing (the resources log the path once).
  std::shared_ptr<eng::SoundClip> clip = path.empty() ? nullptr : eng::Resources::LoadSound(path);
  const float length = clip ? clip->length : 0.f;
  eng::Component* source = SoundPort::Current().StartSource(obj, std::move(clip), volume, loop);
  if (source && oneShot) {
    auto* expiry = obj->AddComponent<SoundSourceExpiry>();
    expiry->source = source;
    expiry->seconds = length;
  }
  return source;
}
}  // namespace

eng::Component* GameSound::PlaySound(const std::string& path, eng::GameObject* obj, float volume) {
  return StartSound(path, obj, volume, false, true);
}

eng::Component* GameSound::PlaySoundLooping(const std::string& path, eng::GameObject* obj, float volume) {
  return StartSound(path, obj, volume, true, false);
}

eng::Component* GameSound::PlayMusic(const std::string& path, eng::GameObject* obj, bool isLoop, float volume) {
  return StartSound(path, obj, volume, isLoop, false);
}

void GameSound::PauseForAdvert() {
  SoundPort::Current().SetMasterVolume(0.f);
  eng::Time::setTimeScale(0.f);
}

void GameSound::ResumeAfterAdvert() {
  SoundPort::Current().SetMasterVolume(1.f);
  eng::Time::setTimeScale(1.f);
}

ENG_RESETS("isPaused", [] { GameSound::isPaused = false; });
