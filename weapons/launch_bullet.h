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

  void OnLaunchButtle_Firearm(const LaunchArgs& a) { Launch(WeaponType::Firearm, a); }
  void OnLaunchButtle_Cannon(const LaunchArgs& a) { Launch(WeaponType::Cannon, a); }
  void OnLaunchButtle_BowArrow(const LaunchArgs& a) { Launch(WeaponType::BowArrow, a); }
  void OnLaunchButtle_Hammer(const LaunchArgs& a) { Launch(WeaponType::Hammer, a); }
  void OnLaunchButtle_Rebound(const LaunchArgs& a) { Launch(WeaponType::Rebound, a); }
  void OnLaunchButtle_Shuriken(const LaunchArgs& a) { Launch(WeaponType::Shuriken, a); }
  void OnLaunchButtle_YoYo(const LaunchArgs& a) { Launch(WeaponType::YoYo, a); }
  void OnLaunchButtle_Flame(const LaunchArgs& a) { Launch(WeaponType::Flame, a); }
  void OnLaunchButtle_Flash(const LaunchArgs& a) { Launch(WeaponType::Flash, a); }
  void OnLaunchButtle_Note(const LaunchArgs& a) { Launch(WeaponType::Note, a); }
  void OnLaunchButtle_Lottomr(const LaunchArgs& a) { Launch(WeaponType::Lottomr, a); }
  void OnLaunchButtle_BlackHole(const LaunchArgs& a) { Launch(WeaponType::BlackHole, a); }
  void OnLaunchButtle_AirSupport(const LaunchArgs& a) { Launch(WeaponType::AirSupport, a); }
  void OnLaunchButtle_NBomb(const LaunchArgs& a) { Launch(WeaponType::NBomb, a); }
  void OnLaunchButtle_Aerolite(const LaunchArgs& a) { Launch(WeaponType::Aerolite, a); }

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
