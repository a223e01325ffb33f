#pragma once
// What the weapons and projectiles need of the play field, in one place: the projectile container,
// the gunsight, the aim line, the equipped weapon. Without a play field (a bare scene, unit tests)
// each does nothing, and projectiles stay under the parent they already have.
#include "platform/core/math.h"
#include "platform/scene/scene.h"

class ZK_Weapon;

namespace weapon_field {

// The play field's projectile container; without a play field, `fallback`'s parent.
eng::GameObject* BulletContainer(eng::GameObject* fallback);
void ShowGunsight(eng::Vec3 pos);
void HideGunsight();
void ShowSubline(float angle, float dis);
void HideSubline();
// The weapon controller of the equipped weapon, if any.
ZK_Weapon* EquippedWeapon();
// The aim line object, whose collider starts aiming.
eng::GameObject* AimLine();

}  // namespace weapon_field
