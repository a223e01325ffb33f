/*
 * Keeps reusable game objects in two lists per template: spawned for those out in the world,
 * despawned for inactive ones parented under the group's object. Spawning takes the last entry of
 * despawned, or instantiates a copy when that list is empty, and Despawn moves an instance back.
 * Update destroys surplus waiting instances from time to time. Objects can also be destroyed
 * elsewhere, so the lists may hold dead references, which are swept out at several points.
 */
#include "platform/pool/pool.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace eng {

// The static empty string gives the returned reference something that outlives the call when there
// is no template.
const std::string& PrefabPool::name() const {
  static const std::string none;
  return prefab ? prefab->name() : none;
}

bool SpawnPool::Lists(const std::shared_ptr<PrefabPool>& p) const {
  return std::find(pools_.begin(), pools_.end(), p) != pools_.end();
}

void SpawnPool::CreatePrefabPool(const std::shared_ptr<PrefabPool>& p) {
  if (!p || Lists(p)) return;
  if (!p->prefab) {
    Log::Write("SpawnPool: a pool without a template was not created");
    return;
  }
  pools_.push_back(p);
  // Ready instances wait inactive under the group.
  for (int i = static_cast<int>(p->despawned.size()); i < p->preloadAmount; ++i) {
    GameObject* inst = GameObject::Instantiate(p->prefab.get(), gameObject()->scene()->Storage());
    inst->SetName(p->prefab->name());
    // Switched off before it moves under the group, so a preloaded copy is never active there.
    inst->SetActive(false);
    inst->SetParent(gameObject(), false);
    p->despawned.emplace_back(inst);
  }
}

void SpawnPool::RemovePrefabPool(const std::shared_ptr<PrefabPool>& p) { std::erase(pools_, p); }

// Of two templates with the same name, the one listed first wins.
PrefabPool* SpawnPool::Find(const std::string& name) const {
  for (auto& p : pools_)
    if (p->name() == name) return p.get();
  return nullptr;
}

GameObject* SpawnPool::Spawn(const std::string& prefabName) {
  PrefabPool* p = Find(prefabName);
  if (!p) {
    Log::Write("SpawnPool: no pool for \"" + prefabName + "\"");
    return nullptr;
  }
  return SpawnFrom(*p);
}

GameObject* SpawnPool::Spawn(const GameObject* prefab) {
  for (auto& p : pools_)
    if (p->prefab.get() == prefab) return SpawnFrom(*p);
  Log::Write("SpawnPool: no pool for that template");
  return nullptr;
}

GameObject* SpawnPool::SpawnFrom(PrefabPool& p) {
  // Instances destroyed elsewhere leave empty references: sweep them out now and then, not on every
  // spawn (a picture spawns a thousand blocks at once).
  if (p.spawned.size() >= p.compactAt) {
    std::erase_if(p.spawned, [](const Ref<GameObject>& r) { return !r || r->destroyed(); });
    // Doubling spaces the sweeps out as the list grows: with 40 entries left the next sweep comes
    // at 80, with 10 left at 64.
    p.compactAt = std::max<size_t>(64, p.spawned.size() * 2);
  }
  while (!p.despawned.empty() && (!p.despawned.back() || p.despawned.back()->destroyed())) p.despawned.pop_back();
  if (p.limitInstances && static_cast<int>(p.spawned.size()) >= p.limitAmount) {
    // With limitAmount 0 the cap is reached while spawned is empty, and front() must not be called
    // then.
    if (!p.limitFIFO || p.spawned.empty()) return nullptr;
    // New entries go to the back of spawned, so the front is the oldest. Despawn puts it last in
    // despawned, where the code below picks it up again.
    Despawn(p.spawned.front().get());
  }
  GameObject* inst;
  if (!p.despawned.empty()) {
    inst = p.despawned.back().get();
    p.despawned.pop_back();
    inst->SetParent(gameObject(), false);
    inst->SetActive(true);
  } else {
    // Only a new copy needs the template; waiting instances are handed out without it.
    if (!p.prefab) return nullptr;
    inst = GameObject::Instantiate(p.prefab.get(), gameObject());
    inst->SetName(p.prefab->name());
    inst->SetActive(true);
  }
  p.spawned.emplace_back(inst);
  return inst;
}

PrefabPool* SpawnPool::PoolOf(const GameObject* instance) const {
  for (auto& p : pools_) {
    for (auto& r : p->spawned)
      if (r.get() == instance) return p.get();
    for (auto& r : p->despawned)
      if (r.get() == instance) return p.get();
  }
  return nullptr;
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
  for (auto& p : pools_)
    for (auto& r : p->spawned)
      if (r.get() == instance) return true;
  return false;
}

// Only the spawned lists are searched, so an instance that was already returned also ends up in
// the log and is destroyed.
void SpawnPool::Despawn(GameObject* instance) {
  if (!instance) return;
  for (auto& p : pools_) {
    auto it = std::find_if(p->spawned.begin(), p->spawned.end(),
                           [&](const Ref<GameObject>& r) { return r.get() == instance; });
    if (it == p->spawned.end()) continue;
    // Erasing in place keeps the rest in spawning order, which limitFIFO relies on.
    p->spawned.erase(it);
    instance->SetActive(false);
    instance->SetParent(gameObject(), false);
    p->despawned.emplace_back(instance);
    return;
  }
  Log::Write("SpawnPool: " + instance->name() + " was not spawned here; destroyed instead");
  GameObject::Destroy(instance);
}

void SpawnPool::DespawnAll() {
  for (auto& p : pools_) {
    // Works on a copy because Despawn erases from p->spawned during the loop.
    auto out = p->spawned;
    for (auto& r : out)
      if (r) Despawn(r.get());
  }
}

void SpawnPool::DestroyInstance(GameObject* instance) {
  if (!instance) return;
  for (auto& p : pools_) {
    std::erase_if(p->spawned, [&](const Ref<GameObject>& r) { return r.get() == instance; });
    std::erase_if(p->despawned, [&](const Ref<GameObject>& r) { return r.get() == instance; });
  }
  GameObject::Destroy(instance);
}

void SpawnPool::Update() {
  if (Time::time() < nextCull_) return;
  float delay = 1;
  for (auto& p : pools_) {
    // One timer serves the whole group: the shortest cullDelay sets the next pass for every pool,
    // kept between 0.05 and 1. Delays of 0.5 and 3 give 0.5.
    delay = std::min(delay, std::max(0.05f, p->cullDelay));
    std::erase_if(p->despawned, [](const Ref<GameObject>& r) { return !r; });
    if (!p->cullDespawned) continue;
    // The cast to int lets the excess go negative, and then nothing is culled. With 130 waiting,
    // cullAbove 10 and cullMaxPerPass 100, this pass destroys 100 and the next one 20.
    int excess = static_cast<int>(p->despawned.size()) - p->cullAbove;
    for (int i = 0; i < std::min(excess, p->cullMaxPerPass); ++i) {
      GameObject::Destroy(p->despawned.back().get());
      p->despawned.pop_back();
    }
  }
  nextCull_ = Time::time() + delay;
}

}  // namespace eng
