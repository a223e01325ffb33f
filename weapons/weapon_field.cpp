/*
 * Forwards each request to the current ZK_Game and supplies a neutral result when there is none.
 * No state is kept here: every call reads the game's fields afresh, so callers see a changed
 * weapon or factor at once.
 */
#include "weapons/weapon_field.h"

#include "game/zk_game.h"
#include "weapons/zk_weapon.h"

namespace weapon_field {

eng::GameObject* BulletContainer(eng::GameObject* fallback) {
  // A game whose container is unset also takes the fallback path.
  if (ZK_Game::instance && ZK_Game::instance->m_Buttle_Tra) return ZK_Game::instance->m_Buttle_Tra.get();
  return fallback ? fallback->parent() : nullptr;
}

void ShowGunsight(eng::Vec3 pos) {
  if (ZK_Game::instance) ZK_Game::instance->OnShow_Gunsight_True(pos);
}

void HideGunsight() {
  if (ZK_Game::instance) ZK_Game::instance->OnShow_Gunsight_False();
}

void ShowSubline(float angle, float dis) {
  if (ZK_Game::instance) ZK_Game::instance->OnShow_Subline_True(angle, dis);
}

void HideSubline() {
  if (ZK_Game::instance) ZK_Game::instance->OnShow_Subline_False();
}

ZK_Weapon* EquippedWeapon() {
  if (!ZK_Game::instance || !ZK_Game::instance->weaponObj) return nullptr;
  return ZK_Game::instance->weaponObj->GetComponent<ZK_Weapon>();
}

eng::GameObject* AimLine() { return ZK_Game::instance ? ZK_Game::instance->subline_Obj.get() : nullptr; }

float IntervalFactor() { return ZK_Game::instance ? ZK_Game::instance->weaponIntervalVar : 1.f; }

eng::GameObject* UseTimeLabelTemplate() {
  return ZK_Game::instance ? ZK_Game::instance->weaponUseTime_Tmpl.get() : nullptr;
}

bool IsPlayHalted() {
  const ZK_Game* g = ZK_Game::instance;
  if (!g) return false;
  // A challenge level has an extra condition: even in the playing state it counts as halted until
  // isStartChallenge is set.
  return g->isSuccess || g->gameState != ZK_Game::kStatePlaying || (g->IsChallenge() && !g->isStartChallenge);
}

void ChangeWeapon(int id) {
  if (ZK_Game::instance) ZK_Game::instance->OnChangeWeapon(id);
}

}  // namespace weapon_field
