#pragma once
// The play field's pools: blocks, block break effects and gold pieces, and the current projectile.
#include <memory>

#include "platform/pool/pool.h"
#include "platform/scene/scene.h"

class ObjPool : public eng::Component {
  ENG_COMPONENT(ObjPool)

 public:
  static ObjPool* instance;

  eng::Ref<eng::SpawnPool> spawnPool;             // the pool group
  eng::Ref<eng::GameObject> enemyTra;             // block template
  eng::Ref<eng::GameObject> enemyDestroyAnimTra;  // block break effect template
  eng::Ref<eng::GameObject> goldTra;              // gold piece template
  eng::Ref<eng::GameObject> bulletTra;            // projectile template (OnPoolInitBullet)
  std::shared_ptr<eng::PrefabPool> enemyRefabPool, enemyDestroyAnimRefabPool, goldRefabPool, bulletRefabPool;

  void Awake() override;
  void Start() override { OnPoolInit(); }
  void OnDestroy() override;

  void OnPoolInit();
  void AddSpawnPool(std::shared_ptr<eng::PrefabPool>& refabPool, int preloadAmount, bool limitInstances, bool limitFIFO,
                    int limitAmount, bool cullDespawned, int cullAbove, float cullDelay, int cullMaxPerPass);
  void OnPoolInitBullet(eng::GameObject* tra);
  eng::GameObject* GetPoolObj_Enemy();
  eng::GameObject* GetPoolObj_EnemyDestroyAnim();
  eng::GameObject* GetPoolObj_Gold();
  void OnDespawn(eng::GameObject* tra);
  void OnDespawnAll();
  void OnDestroyObj(eng::GameObject* obj);

 private:
  eng::GameObject* Spawn(const eng::Ref<eng::GameObject>& tmpl);
  void AddWithDefaults(std::shared_ptr<eng::PrefabPool>& settings, eng::GameObject* tmpl);
};
