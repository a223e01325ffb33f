#pragma once
// The launch patterns: one per weapon kind, each spawning the projectiles of one shot. The weapon
// carries a LaunchBullet for its shots; a projectile carries one to launch its debris.
#include <string>
#include <vector>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"

class Bullet;

class LaunchBullet : public eng::Component {
  ENG_COMPONENT(LaunchBullet)

 public:
  // The arguments every pattern takes, in this order.
#define PS_LAUNCH_ARGS                                                                              \
  eng::GameObject *bulletObj, int bulletNum, const std::string &buttleSound, float soundValue,      \
      ShapeStyle shapeStyle, float bulletSpeed, int minAttack, int maxAttack, int deflectionType, \
      float deflection, eng::Vec3 launchPos, eng::Vec3 endPos, eng::GameObject *parentTra

  void OnLaunchButtle_Firearm(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Cannon(PS_LAUNCH_ARGS);
  void OnLaunchButtle_BowArrow(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Hammer(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Rebound(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Shuriken(PS_LAUNCH_ARGS);
  void OnLaunchButtle_YoYo(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Flame(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Flash(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Note(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Lottomr(PS_LAUNCH_ARGS);
  void OnLaunchButtle_BlackHole(PS_LAUNCH_ARGS);
  void OnLaunchButtle_AirSupport(PS_LAUNCH_ARGS);
  void OnLaunchButtle_NBomb(PS_LAUNCH_ARGS);
  void OnLaunchButtle_Aerolite(PS_LAUNCH_ARGS);

  // `sum` rotations (Euler degrees, (0, 0, z)) around the current z rotation of `thisTra`:
  // deflectionType 1 opens a fan counter-clockwise up to 2 x deflection, any other value scatters
  // each entry at random within +-deflection.
  static std::vector<eng::Vec3> GetRotationVector3(const eng::Transform& thisTra, int deflectionType,
                                                   float deflection, int sum);

  // An attack from minAttack to maxAttack - 1 (minAttack when they are equal).
  static int DrawAttack(int minAttack, int maxAttack);

 private:
  void PlayLaunchSound(const std::string& sound, float volume);
};

#ifndef PS_KEEP_LAUNCH_ARGS
#undef PS_LAUNCH_ARGS
#endif
