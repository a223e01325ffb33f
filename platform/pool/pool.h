#pragma once
// Object pools: a pool group (a component whose object parents the instances) with one pool per
// template. Spawning reuses a returned instance or makes a new one, so it never fails; returned
// instances above a pool's cull level are destroyed a few at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace eng {

// One template's pool and its settings.
struct PrefabPool {
  explicit PrefabPool(GameObject* prefab = nullptr) : prefab(prefab) {}
  Ref<GameObject> prefab;
  int preloadAmount = 1;
  bool limitInstances = false;  // cap the live instances at limitAmount
  bool limitFIFO = false;       // at the cap, reuse the oldest live instance instead of refusing
  int limitAmount = 500;
  bool cullDespawned = true;
  int cullAbove = 10;
  float cullDelay = 1;
  int cullMaxPerPass = 100;

  std::vector<Ref<GameObject>> spawned, despawned;
  size_t compactAt = 64;
  const std::string& name() const;
};

class SpawnPool : public Component {
  ENG_COMPONENT(SpawnPool)

 public:
  // The pools listed in this group, in the order they were added.
  const std::vector<std::shared_ptr<PrefabPool>>& prefabPools() const { return pools_; }
  bool Lists(const std::shared_ptr<PrefabPool>& p) const;
  // Lists the settings and makes their pool ready (preloading its instances).
  void CreatePrefabPool(const std::shared_ptr<PrefabPool>& p);
  // Takes the settings off the list; instances out in the world stay where they are.
  void RemovePrefabPool(const std::shared_ptr<PrefabPool>& p);

  // An instance of the template named `prefabName` (the template object's name), active, under
  // this group's object; null only when no pool holds that template (or its cap refuses).
  GameObject* Spawn(const std::string& prefabName);
  GameObject* Spawn(const GameObject* prefab);
  void Despawn(GameObject* instance);
  void DespawnAll();
  // Destroys an instance for good, whether it is out or returned.
  void DestroyInstance(GameObject* instance);
  bool IsSpawned(const GameObject* instance) const;
  PrefabPool* PoolOf(const GameObject* instance) const;

  void Update() override;

 private:
  PrefabPool* Find(const std::string& name) const;
  GameObject* SpawnFrom(PrefabPool& p);
  std::vector<std::shared_ptr<PrefabPool>> pools_;
  double nextCull_ = 0;
};

}  // namespace eng
