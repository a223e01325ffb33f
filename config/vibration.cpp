// The phone's vibration under the player's vibration switch.
#include "config/vibration.h"
#include "config/game_config.h"

#include "config/decimal_text.h"
#include "config/engine_ports.h"
#include "platform/core/process_state.h"
#include "platform/core/time.h"
#include "progress/user_data.h"

namespace {

void Vibrate(ShakeKind kind) {
  // The switch is read at each play, so a change applies from the next call on.
  if (UserData::IsOpenShake()) HapticsPort::Current().Play(kind);
}

}  // namespace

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

// The first pulse plays at once, not after half a second. Starting during a running burst replaces
// the remaining count instead of adding to it.
void Vibration::StartBurst(int num) {
  if (!GameConfig::Instance || !UserData::IsOpenShake()) return;
  shakeNum = num;
  BurstPulse();
}

void Vibration::BurstPulse() {
  if (!GameConfig::Instance || !UserData::IsOpenShake()) return;
  // Counts this pulse off before deciding whether more follow: from 3 the count goes 2, 1, 0, and
  // at 0 isShake turns false, which stops the clock.
  shakeNum = DecimalText::SatAdd(shakeNum, -1);
  shakeTime = 0.5f;
  isShake = shakeNum > 0;
  HapticsPort::Current().Play(ShakeKind::Default);
}

void Vibration::UpdateBurst() {
  if (!GameConfig::Instance) return;
  // Switching vibration off only pauses a burst: count and timer stay, and it resumes once the
  // switch is on again.
  if (!isShake || shakeNum <= 0 || !UserData::IsOpenShake()) return;
  // The timer is tested before it is reduced: with frames of 0.25 s it goes 0.5, 0.25, 0, and the
  // pulse comes on the third update.
  if (shakeTime <= 0.f)
    BurstPulse();
  else
    shakeTime -= eng::Time::deltaTime();
}

ENG_RESETS("shakeNum shakeTime isShake", [] {
  Vibration::shakeNum = 0;
  Vibration::shakeTime = 0.5f;
  Vibration::isShake = false;
});
