// Building a picture: a fully opaque 32 x 32 tile becomes 1024 pooled blocks with their colliders.
#include <benchmark/benchmark.h>

#include <chrono>

#include "config/zk_config.h"
#include "content/play_field.h"
#include "game/level_builder.h"
#include "game/zk_game.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"

namespace {

void BM_BuildFullTile(benchmark::State& state) {
  eng::Prefs::Close();
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  eng::Time::Reset();
  eng::Scene scene;
  content::RegisterPlayFieldTemplates();
  eng::GameObject::Create("ZK_Config")->AddComponent<ZK_Config>();
  eng::GameObject::Instantiate(scene.LoadTemplate(content::kPools));
  eng::GameObject* g = eng::GameObject::Instantiate(scene.LoadTemplate(content::kGameController));
  g->SetActive(true);
  ZK_Game* game = g->GetComponent<ZK_Game>();
  scene.Frame(0.02f);

  eng::Texture tile;
  tile.width = tile.height = 32;
  tile.rgba.assign(32 * 32 * 4, 255);
  auto spots = TileBlocks(tile, 1, 1, 0, 0, 0.15f, 1.8f);
  double placeMs = 0, syncMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    game->PlaceBlocks(spots, true);
    auto t1 = std::chrono::steady_clock::now();
    scene.physics().Sync();  // the blocks' colliders go into the world
    auto t2 = std::chrono::steady_clock::now();
    placeMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    syncMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.PauseTiming();
    scene.physics().Step(eng::Time::kFixedDeltaTime);  // a level is played before it is cleared
    for (int i = 0; i < game->m_Enemy_Tra->childCount(); ++i) eng::GameObject::Destroy(game->m_Enemy_Tra->GetChild(i));
    scene.Frame(0.001f);
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(spots.size());
  state.counters["place_ms"] = placeMs / state.iterations();
  state.counters["colliders_ms"] = syncMs / state.iterations();
}
BENCHMARK(BM_BuildFullTile)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
