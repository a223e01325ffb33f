#pragma once
// The launch patterns: one per weapon kind, each spawning the projectiles of one shot. The weapon
// carries a LaunchBullet for its shots; a projectile carries one to launch its debris. What each
// kind's pattern does is in the kind table (weapons/weapon_kinds.h).
#include <string>
#include <vector>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"
#include "weapons/weapon_kinds.h"

class LaunchBullet : public eng::Component {
  ENG_COMPONENT(LaunchBullet)

 public:
  // The pattern of `type`: plays the shot's sound once, then spawns its projectiles. A kind without
  // a pattern (the laser, or a value outside the kinds) plays and launches nothing.
  void Launch(WeaponType type, const LaunchArgs& args);

  void LaunchFirearm(const LaunchArgs& a) { Launch(WeaponType::Firearm, a); }
  void LaunchCannon(const LaunchArgs& a) { Launch(WeaponType::Cannon, a); }
  void LaunchBowArrow(const LaunchArgs& a) { Launch(WeaponType::BowArrow, a); }
  void LaunchHammer(const LaunchArgs& a) { Launch(WeaponType::Hammer, a); }
  void LaunchRebound(const LaunchArgs& a) { Launch(WeaponType::Rebound, a); }
  void LaunchShuriken(const LaunchArgs& a) { Launch(WeaponType::Shuriken, a); }
  void LaunchYoYo(const LaunchArgs& a) { Launch(WeaponType::YoYo, a); }
  void LaunchFlame(const LaunchArgs& a) { Launch(WeaponType::Flame, a); }
  void LaunchFlash(const LaunchArgs& a) { Launch(WeaponType::Flash, a); }
  void LaunchNote(const LaunchArgs& a) { Launch(WeaponType::Note, a); }
  void LaunchLottomr(const LaunchArgs& a) { Launch(WeaponType::Lottomr, a); }
  void LaunchBlackHole(const LaunchArgs& a) { Launch(WeaponType::BlackHole, a); }
  void LaunchAirSupport(const LaunchArgs& a) { Launch(WeaponType::AirSupport, a); }
  void LaunchNBomb(const LaunchArgs& a) { Launch(WeaponType::NBomb, a); }
  void LaunchAerolite(const LaunchArgs& a) { Launch(WeaponType::Aerolite, a); }

  // `sum` rotations (Euler degrees, (0, 0, z)) around the current z rotation of `thisTra`:
  // deflectionType 1 opens a fan counter-clockwise up to 2 x deflection, any other value scatters
  // each entry at random within +-deflection.
  static std::vector<eng::Vec3> GetRotationVector3(const eng::Transform& thisTra, int deflectionType, float deflection,
                                                   int sum);

  // An attack from minAttack to maxAttack - 1 (minAttack when they are equal).
  static int DrawAttack(int minAttack, int maxAttack);

 private:
  void PlayLaunchSound(const std::string& sound, float volume);
};
