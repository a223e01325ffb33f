/*
 * Looks up whether a weapon kind marks its landing point and works out that point on the z = 0
 * plane.
 */
#include "weapons/landing_mark.h"

#include "weapons/bullet_kinds.h"
#include "weapons/weapon_kinds.h"

namespace landing_mark {

bool ShowsFor(WeaponType type) {
  const WeaponKind* kind = FindWeaponKind(type);
  return kind && kind->marksLanding;
}

eng::Vec3 Landing(WeaponType type, eng::Vec3 target) {
  eng::Vec3 at{target.x, target.y, 0};
  if (type == WeaponType::AirSupport) at.y += AirSupport_Bullet::kLandingLift;
  return at;
}

}  // namespace landing_mark
