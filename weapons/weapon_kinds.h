#pragma once
// Everything that differs between the fifteen weapon kinds, in one table indexed by WeaponType: how
// the weapon is aimed, the step a shot takes before launching, its vibration and log line, the launch
// pattern that spawns its projectiles (with the kind component the pattern hands each clone to), and
// whether a projectile's debris of this kind launch anything.
#include <string>

#include "config/game_types.h"
#include "platform/core/math.h"
#include "platform/scene/scene.h"

class LaunchBullet;

// How a kind's weapon turns a touch into shots. The values are the numbers the hints are stored by.
enum class AimingStyle : int {
  None = -1,            // the weapon takes no input
  HoldToFire = 0,       // shots while the finger is held far enough from where it went down
  ReleaseAtTarget = 1,  // one shot on release, at a target along the aim
  ReleaseStraight = 2,  // one shot on release, straight along the aim
};

// The step a weapon's shot takes before it launches.
enum class ShotStep {
  None,
  AlternateGuns,  // a two-gun weapon fires its guns in turn, each kicking back
  HideRightGun,   // the right gun's picture leaves with the shot (shown again when it is back)
};

// What one launch takes: the projectile template to clone, how many, the launch sound, the collider
// shape, speed and attack bounds given to each clone, the spread (1 fan, any other value random;
// for the sky kinds the scatter in world units), where they start, the target, and the container
// they go under.
struct LaunchArgs {
  eng::GameObject* bulletObj = nullptr;
  int bulletNum = 0;
  std::string bulletSound;
  float soundValue = 1;
  ShapeStyle shapeStyle = ShapeStyle::Circle;
  float bulletSpeed = 0;
  int minAttack = 0, maxAttack = 0;
  int deflectionType = 0;
  float deflection = 0;
  eng::Vec3 launchPos{}, endPos{};
  eng::GameObject* parentTra = nullptr;
};

struct WeaponKind {
  WeaponType type;
  AimingStyle aim;
  ShotStep step;
  void (*haptic)();     // the vibration of a shot; null: none
  const char* logLine;  // written to the log by every shot
  // Spawns the projectiles of one shot from `launcher` (after its sound played); null: the kind
  // launches nothing and plays nothing.
  void (*pattern)(LaunchBullet& launcher, const WeaponKind& kind, const LaunchArgs& args);
  const char* component;  // the kind component the pattern hands each clone to
  bool launchesDebris;    // a projectile's debris of this kind are launched
};

// The row of `type`; null for a value outside the fifteen kinds.
const WeaponKind* FindWeaponKind(WeaponType type);
