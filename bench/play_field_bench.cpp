// Building a picture: a fully opaque tile becomes pooled blocks with their colliders; and a frame of
// the play with such a picture standing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/alloc_count.h"
#include "config/game_config.h"
#include "content/play_field.h"
#include "game/level_builder.h"
#include "game/play_field.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"

namespace {

// The play field with its pools and game controller, as a level starts it.
struct PlayField {
  eng::Scene scene;
  PlayField* game = nullptr;
  PlayField() {
    eng::Prefs::Close();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    eng::Time::Reset();
    content::RegisterPlayFieldTemplates();
    eng::GameObject::Create("ZK_Config")->AddComponent<GameConfig>();
    eng::GameObject::Instantiate(scene.LoadTemplate(content::kPools));
    eng::GameObject* g = eng::GameObject::Instantiate(scene.LoadTemplate(content::kGameController));
    g->SetActive(true);
    game = g->GetComponent<PlayField>();
    scene.Frame(0.02f);
  }
  // A fully opaque tile of `blocks` pixels: 16 x 16, 28 x 14 (a picture of the first levels),
  // 32 x 32 (the largest picture) or 64 x 64.
  static std::vector<BlockSpot> Tile(int blocks) {
    int w = 16, h = 16;
    if (blocks == 392) w = 28, h = 14;
    if (blocks == 1024) w = h = 32;
    if (blocks == 4096) w = h = 64;
    eng::Texture tile;
    tile.width = w;
    tile.height = h;
    tile.rgba.assign(size_t(w) * h * 4, 255);
    return TileBlocks(tile, 1, 1, 0, 0, 0.15f, 1.8f);
  }
  void Clear() {
    for (int i = 0; i < game->m_Enemy_Tra->childCount(); ++i) eng::GameObject::Destroy(game->m_Enemy_Tra->GetChild(i));
    scene.Frame(0.001f);
  }
};

void Build(benchmark::State& state, int blocks) {
  PlayField f;
  auto spots = PlayField::Tile(blocks);
  double placeMs = 0, syncMs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    f.game->PlaceBlocks(spots, true);
    auto t1 = std::chrono::steady_clock::now();
    f.scene.physics().Sync();  // the blocks' colliders go into the world
    auto t2 = std::chrono::steady_clock::now();
    placeMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    syncMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.PauseTiming();
    f.scene.physics().Step(eng::Time::kFixedDeltaTime);  // a level is played before it is cleared
    f.Clear();
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(spots.size());
  state.counters["place_ms"] = placeMs / state.iterations();
  state.counters["colliders_ms"] = syncMs / state.iterations();
  state.counters["us_per_block"] = (placeMs + syncMs) * 1000 / state.iterations() / double(spots.size());
}

void BM_BuildFullTile(benchmark::State& state) { Build(state, 1024); }
BENCHMARK(BM_BuildFullTile)->Unit(benchmark::kMillisecond)->Iterations(30);

// The same build at 256, 1024 and 4096 blocks, to show how its cost grows.
void BM_BuildTile(benchmark::State& state) { Build(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_BuildTile)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(20);

// One headless frame of the play (60 a second) with a picture of `blocks` blocks standing and
// nothing fired: the scene's calls, the physics step when one falls due, the game's own upkeep.
// Drawing is not part of it. "allocs" counts heap allocations per frame.
void BM_HeadlessFrame(benchmark::State& state) {
  PlayField f;
  f.game->PlaceBlocks(PlayField::Tile(static_cast<int>(state.range(0))), true);
  for (int i = 0; i < 30; ++i) f.scene.Frame(1.f / 60);  // settled: starts run, pools filled
  uint64_t allocs0 = bench::Allocations();
  for (auto _ : state) f.scene.Frame(1.f / 60);
  state.counters["allocs"] =
      benchmark::Counter(double(bench::Allocations() - allocs0), benchmark::Counter::kAvgIterations);
  state.counters["components"] = static_cast<double>(f.scene.ComponentCount());
}
BENCHMARK(BM_HeadlessFrame)->Arg(392)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
