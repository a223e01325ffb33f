/*
 * Keeps one pool per template in a shared spawn group and hands out and takes back instances
 * through it. Awake publishes the object through the static pointer, and Start then registers the
 * three fixed pools; the projectile pool is registered separately, whenever a projectile template
 * is given. Requests quietly do nothing, or return null, while the group or the template is
 * missing.
 */
#include "game/obj_pool.h"

#include "platform/core/log.h"

ObjPool* ObjPool::instance = nullptr;

void ObjPool::Awake() { instance = this; }

void ObjPool::OnDestroy() {
  // Cleared only if still its own, so a pool object that woke later stays reachable when an older
  // one goes.
  if (instance == this) instance = nullptr;
}

void ObjPool::AddWithDefaults(std::shared_ptr<eng::PrefabPool>& settings, eng::GameObject* tmpl) {
  if (!tmpl) {
    eng::Log::Write("ObjPool: a pool template is missing");
    return;
  }
  // The reference is to the member itself, so the settings made here persist and a repeated
  // OnPoolInit finds them already listed.
  if (!settings) settings = std::make_shared<eng::PrefabPool>(tmpl);
  // Every pool: one instance ready, no cap, returned instances above 10 culled, up to 100 a second.
  AddSpawnPool(settings, 1, false, false, 500, true, 10, 1.f, 100);
}

void ObjPool::OnPoolInit() {
  AddWithDefaults(enemyRefabPool, enemyTra.get());
  AddWithDefaults(enemyDestroyAnimRefabPool, enemyDestroyAnimTra.get());
  AddWithDefaults(goldRefabPool, goldTra.get());
}

void ObjPool::AddSpawnPool(std::shared_ptr<eng::PrefabPool>& refabPool, int preloadAmount, bool limitInstances,
                           bool limitFIFO, int limitAmount, bool cullDespawned, int cullAbove, float cullDelay,
                           int cullMaxPerPass) {
  // A listed pool keeps its present settings; the new values are not applied to it.
  if (!spawnPool || !refabPool || spawnPool->Lists(refabPool)) return;
  refabPool->preloadAmount = preloadAmount;
  refabPool->limitInstances = limitInstances;
  refabPool->limitFIFO = limitFIFO;
  refabPool->limitAmount = limitAmount;
  refabPool->cullDespawned = cullDespawned;
  refabPool->cullAbove = cullAbove;
  refabPool->cullDelay = cullDelay;
  refabPool->cullMaxPerPass = cullMaxPerPass;
  spawnPool->CreatePrefabPool(refabPool);
}

void ObjPool::OnPoolInitBullet(eng::GameObject* tra) {
  if (!spawnPool || !tra) return;
  // Must come before the pointer is replaced, since the old settings object is what identifies the
  // pool to remove.
  if (bulletRefabPool && spawnPool->Lists(bulletRefabPool)) spawnPool->RemovePrefabPool(bulletRefabPool);
  bulletTra = tra;
  bulletRefabPool = std::make_shared<eng::PrefabPool>(tra);
  AddSpawnPool(bulletRefabPool, 1, false, false, 500, true, 10, 1.f, 100);
}

eng::GameObject* ObjPool::Spawn(const eng::Ref<eng::GameObject>& tmpl) {
  if (!spawnPool || !tmpl) return nullptr;
  // The group is asked by the template's name, not by its settings object.
  return spawnPool->Spawn(tmpl->name());
}

eng::GameObject* ObjPool::GetPoolObj_Enemy() { return Spawn(enemyTra); }
eng::GameObject* ObjPool::GetPoolObj_EnemyDestroyAnim() { return Spawn(enemyDestroyAnimTra); }
eng::GameObject* ObjPool::GetPoolObj_Gold() { return Spawn(goldTra); }

void ObjPool::OnDespawn(eng::GameObject* tra) {
  if (spawnPool && tra) spawnPool->Despawn(tra);
}
void ObjPool::OnDespawnAll() {
  if (spawnPool) spawnPool->DespawnAll();
}
void ObjPool::OnDestroyObj(eng::GameObject* obj) {
  if (spawnPool && obj) spawnPool->DestroyInstance(obj);
}
