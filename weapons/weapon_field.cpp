/*
 * Reads PlayField::instance anew on each call and passes the request on, so no pointer to a
 * replaced field is kept here.
 */
#include "weapons/weapon_field.h"

#include "game/play_field.h"
#include "weapons/weapon_controller.h"

namespace weapon_field {

eng::GameObject* BulletContainer(eng::GameObject* fallback) {
  if (PlayField::instance && PlayField::instance->m_Buttle_Tra) return PlayField::instance->m_Buttle_Tra.get();
  // This also applies when the play field has no container. Shots then become siblings of the
  // weapon instead of its children, so they do not turn with it.
  return fallback ? fallback->parent() : nullptr;
}

void ShowGunsight(eng::Vec3 pos) {
  if (PlayField::instance) PlayField::instance->OnShow_Gunsight_True(pos);
}

void HideGunsight() {
  if (PlayField::instance) PlayField::instance->OnShow_Gunsight_False();
}

void ShowSubline(float angle, float dis) {
  if (PlayField::instance) PlayField::instance->OnShow_Subline_True(angle, dis);
}

void HideSubline() {
  if (PlayField::instance) PlayField::instance->OnShow_Subline_False();
}

WeaponController* EquippedWeapon() {
  if (!PlayField::instance || !PlayField::instance->weaponObj) return nullptr;
  // The result is also null when the equipped object carries no WeaponController, so callers must
  // check it.
  return PlayField::instance->weaponObj->GetComponent<WeaponController>();
}

eng::GameObject* AimLine() { return PlayField::instance ? PlayField::instance->subline_Obj.get() : nullptr; }

float IntervalFactor() { return PlayField::instance ? PlayField::instance->weaponIntervalVar : 1.f; }

eng::GameObject* UseTimeLabelTemplate() {
  return PlayField::instance ? PlayField::instance->weaponUseTime_Tmpl.get() : nullptr;
}

bool IsPlayHalted() {
  const PlayField* g = PlayField::instance;
  if (!g) return false;
  // isStartChallenge counts only in challenge levels; elsewhere a false value does not halt play.
  return g->isSuccess || g->gameState != PlayField::kStatePlaying || (g->IsChallenge() && !g->isStartChallenge);
}

void ChangeWeapon(int id) {
  if (PlayField::instance) PlayField::instance->OnChangeWeapon(id);
}

}  // namespace weapon_field
