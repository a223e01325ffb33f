// The configuration service: sounds, music and the phone's vibration, under the player's switches.
#include "config/decimal_text.h"
#include "config/game_config.h"
#include "platform/core/time.h"
#include "progress/user_data.h"

namespace {

// Nothing is created when sound is switched off, paused or without an object to carry it; callers
// then get null.
eng::Component* StartSound(const std::string& path, eng::GameObject* obj, float volume, bool loop, bool oneShot) {
  if (!UserData::IsOpenSound()) return nullptr;
  if (GameConfig::Instance && GameConfig::Instance->isPaused) return nullptr;
  if (!obj) return nullptr;
  // A missing sound gives a source that plays nothing (the resources log the path once).
  std::shared_ptr<eng::SoundClip> clip = path.empty() ? nullptr : eng::Resources::LoadSound(path);
  // Read before the clip is moved into StartSource, which leaves this pointer empty. Without a
  // clip the length is 0.
  const float length = clip ? clip->length : 0.f;
  eng::Component* source = SoundPort::Current().StartSource(obj, std::move(clip), volume, loop);
  // Only PlaySound asks for this timed removal. PlayMusic does not, even with isLoop false, so its
  // source stays on the object after the clip ends.
  if (source && oneShot) {
    auto* expiry = obj->AddComponent<SoundSourceExpiry>();
    expiry->source = source;
    expiry->seconds = length;
  }
  return source;
}

void Vibrate(ShakeKind kind) {
  if (UserData::IsOpenShake()) HapticsPort::Current().Play(kind);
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

// Stopping game time also holds each SoundSourceExpiry countdown, so one-shot sources outlast the
// advert.
void GameSound::PauseForAdvert() {
  SoundPort::Current().SetMasterVolume(0.f);
  eng::Time::setTimeScale(0.f);
}

// Sets volume and time scale to 1 whatever they were before the advert; earlier values are not
// kept.
void GameSound::ResumeAfterAdvert() {
  SoundPort::Current().SetMasterVolume(1.f);
  eng::Time::setTimeScale(1.f);
}

// The numbers follow the order of ShakeKind; any other number does nothing.
void Vibration::PlayShakeType(int type) {
  switch (type) {
    case 0: PlayShake_Default(); break;
    case 1: PlayShake_Vibrate(); break;
    case 2: PlayShake_Selection(); break;
    case 3: PlayShake_Success(); break;
    case 4: PlayShake_Warning(); break;
    case 5: PlayShake_Failure(); break;
    case 6: PlayShake_LightImpact(); break;
    case 7: PlayShake_MediumImpact(); break;
    case 8: PlayShake_HeavyImpact(); break;
    default: break;
  }
}

void Vibration::PlayShake_Default() { Vibrate(ShakeKind::Default); }
void Vibration::PlayShake_Vibrate() { Vibrate(ShakeKind::Vibrate); }
void Vibration::PlayShake_Selection() { Vibrate(ShakeKind::Selection); }
void Vibration::PlayShake_Success() { Vibrate(ShakeKind::Success); }
void Vibration::PlayShake_Warning() { Vibrate(ShakeKind::Warning); }
void Vibration::PlayShake_Failure() { Vibrate(ShakeKind::Failure); }
void Vibration::PlayShake_LightImpact() { Vibrate(ShakeKind::LightImpact); }
void Vibration::PlayShake_MediumImpact() { Vibrate(ShakeKind::MediumImpact); }
void Vibration::PlayShake_HeavyImpact() { Vibrate(ShakeKind::HeavyImpact); }

// The first pulse plays at once and counts towards num: 3 gives one now and two from UpdateBurst.
// Zero or less still gives one pulse.
void Vibration::StartBurst(int num) {
  if (!Instance || !UserData::IsOpenShake()) return;
  Instance->shakeNum = num;
  BurstPulse();
}

void Vibration::BurstPulse() {
  if (!Instance || !UserData::IsOpenShake()) return;
  GameConfig& c = *Instance;
  c.shakeNum = DecimalText::SatAdd(c.shakeNum, -1);
  c.shakeTime = 0.5f;
  // False after the last pulse, which stops UpdateBurst from counting.
  c.isShake = c.shakeNum > 0;
  HapticsPort::Current().Play(ShakeKind::Default);
}

// The wait is tested before it is reduced, so a pulse comes on the frame after shakeTime reaches
// zero: with frames of 0.25 s, two use up the 0.5 and the third pulses. Switching vibration off
// holds the remaining pulses rather than dropping them.
void Vibration::UpdateBurst() {
  if (!Instance) return;
  GameConfig& c = *Instance;
  if (!c.isShake || c.shakeNum <= 0 || !UserData::IsOpenShake()) return;
  if (c.shakeTime <= 0.f)
    BurstPulse();
  else
    c.shakeTime -= eng::Time::deltaTime();
}
