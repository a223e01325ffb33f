#pragma once
// What the weapons and projectiles need of the play field, in one place: the projectile container,
// the gunsight, the aim line, the equipped weapon, the shot interval factor, the use-time label,
// whether play takes input, and equipping another weapon. Without a play field (a bare scene, unit tests)
// each does nothing, and projectiles stay under the parent they already have.
#include "platform/core/math.h"
#include "platform/scene/scene.h"

class WeaponController;

namespace weapon_field {

// The play field's projectile container; without a play field, `fallback`'s parent.
eng::GameObject* BulletContainer(eng::GameObject* fallback);
void ShowGunsight(eng::Vec3 pos);
void HideGunsight();
void ShowSubline(float angle, float dis);
void HideSubline();
// The weapon controller of the equipped weapon, if any.
WeaponController* EquippedWeapon();
// The aim line object, whose collider starts aiming.
eng::GameObject* AimLine();
// The factor on every weapon's cool-down and refill (1 without a play field).
float IntervalFactor();
// The label template a time-limited weapon shows its use time on (null without a play field).
eng::GameObject* UseTimeLabelTemplate();
// True while the play field takes no shots: the level is won, play is not running, or a challenge
// level's clock has not started. False without a play field.
bool IsPlayHalted();
// Equips weapon `id` in place of the current one (nothing without a play field).
void ChangeWeapon(int id);

}  // namespace weapon_field
