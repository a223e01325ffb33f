#pragma once
// The three enumerations shared by the weapons, the projectiles and the configuration files. Their
// numbers are written in assets/Config/Weapons.json: never renumber them.
#include <cstdint>

// The kind of a weapon and of the projectiles it launches.
enum class WeaponType : int32_t {
  Firearm = 0,
  Cannon = 1,
  BowArrow = 2,
  Hammer = 3,
  Rebound = 4,
  Shuriken = 5,
  YoYo = 6,
  Flame = 7,
  Flash = 8,
  Note = 9,
  Lottomr = 10,
  BlackHole = 11,
  AirSupport = 12,
  NBomb = 13,
  Aerolite = 14,
};
inline constexpr int kWeaponTypeCount = 15;

// The collider shape of a projectile.
enum class ShapeStyle : int32_t {
  Box = 0,
  Circle = 1,
  Polygon = 2,
  None = 3,
};
inline constexpr int kShapeStyleCount = 4;

// How a projectile ends.
enum class DestroyType : int32_t {
  None = 0,
  Blast = 1,
  Time = 2,
  TimeBlast = 3,
};
inline constexpr int kDestroyTypeCount = 4;
