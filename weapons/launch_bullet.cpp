/*
 * Fires a shot by finding the kind's row in the table, playing the sound and handing this
 * component to the pattern function stored in that row.
 */
#include "weapons/launch_bullet.h"

#include <cmath>

#include "config/music_player.h"
#include "platform/core/random.h"

using eng::Vec3;

namespace {

float Deg360(float deg) {
  deg = std::fmod(deg, 360.f);
  // fmod keeps the sign of its input, so -30 stays -30 and becomes 330 here.
  return deg < 0 ? deg + 360.f : deg;
}

}  // namespace

std::vector<Vec3> LaunchBullet::GetRotationVector3(const eng::Transform& thisTra, int deflectionType, float deflection,
                                                   int sum) {
  std::vector<Vec3> out;
  if (sum < 1) return out;
  out.reserve(sum);
  if (deflectionType == 1) {
    // The fan starts at the current angle: deflection 15 and sum 4 give a step of 10 and offsets
    // 0, 10, 20, 30. A single entry takes step 0, which avoids dividing by zero.
    const float step = sum > 1 ? 2 * deflection / static_cast<float>(sum - 1) : 0.f;
    for (int k = 0; k < sum; ++k) out.push_back(Vec3{0, 0, Deg360(thisTra.eulerAngles().z) + k * step});
  } else {
    for (int k = 0; k < sum; ++k)
      out.push_back(Vec3{0, 0, Deg360(thisTra.eulerAngles().z) + eng::Random::Range(-deflection, deflection)});
  }
  return out;
}

int LaunchBullet::DrawAttack(int minAttack, int maxAttack) { return eng::Random::Range(minAttack, maxAttack); }

void LaunchBullet::PlayLaunchSound(const std::string& sound, float volume) {
  if (MusicPlayer::instance) MusicPlayer::instance->PlayLaunchSound(sound, volume);
}

void LaunchBullet::Launch(WeaponType type, const LaunchArgs& args) {
  const WeaponKind* kind = FindWeaponKind(type);
  if (!kind || !kind->pattern) return;
  PlayLaunchSound(args.bulletSound, args.soundValue);
  kind->pattern(*this, *kind, args);
}
