// Random draws, game time, the wall clock, pools and readable pictures.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <set>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/pool/pool.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"

using namespace eng;

namespace {

TEST(RandomTest, IntegerDrawsExcludeTheUpperBoundFloatsIncludeBoth) {
  // Seeding first makes the 2000 draws repeatable. Comparing whole sets checks both sides at once:
  // 5 must stay out, and 2, 3 and 4 must each turn up.
  Random::Seed(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(2, 5));
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // A range with nothing in it, whether empty (7, 7) or reversed (7, 3), gives back its first
  // argument.
  EXPECT_EQ(Random::Range(7, 7), 7);
  EXPECT_EQ(Random::Range(7, 3), 7);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  Random::Seed(99);
  int a = Random::Range(0, 1000000);
  Random::Seed(99);
  EXPECT_EQ(Random::Range(0, 1000000), a) << "a seed replays the same draws";
}

TEST(TimeTest, FixedStepsComeFromTheAccumulator) {
  Time::Reset();
  int steps = 0;
  // BeginFrame returns how many fixed steps the frame owes. A frame of 1/60 s (about 0.0167) is
  // shorter than a step, so the remainder has to carry over from frame to frame; only the sum, 1 s
  // / 0.02 s = 50, is checked.
  for (int i = 0; i < 60; ++i) steps += Time::BeginFrame(1.f / 60);
  EXPECT_EQ(steps, 50) << "one second of frames holds 50 steps of 0.02 s";
  EXPECT_NEAR(Time::time(), 1.0, 1e-5);
  Time::setTimeScale(0.5f);
  Time::BeginFrame(0.04f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.04f);
  Time::setTimeScale(0);
  EXPECT_EQ(Time::BeginFrame(0.05f), 0) << "no steps while time stands still";
  Time::setTimeScale(1);
  // Without a clamp, 10 s would owe 500 steps.
  EXPECT_LE(Time::BeginFrame(10.f), 5) << "a long stall is clamped";
  Time::Reset();
}

TEST(WallClockTest, SetClockRunsOnWithGameTime) {
  ASSERT_TRUE(WallClock::SetFromText("2026-12-31-23:59:50"));
  std::tm t = WallClock::Now();
  EXPECT_EQ(t.tm_year + 1900, 2026);
  EXPECT_EQ(t.tm_hour, 23);
  // 23:59:50 plus 15 seconds passes midnight and New Year at once, giving 00:00:05 on 1 January
  // 2027.
  WallClock::Advance(15);
  t = WallClock::Now();
  EXPECT_EQ(t.tm_year + 1900, 2027) << "the day rolls over";
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_sec, 5);
  for (const char* bad : {"2026-13-01-00:00:00", "yesterday", "2026-12-31", "2026-12-31-25:00:00"})
    EXPECT_FALSE(WallClock::SetFromText(bad)) << bad;
  // The clock is static state, so a date left set here would be seen by later tests in the
  // process.
  WallClock::UseSystemClock();
}

struct Counter : Component {
  ENG_COMPONENT(Counter)
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST(PoolTest, SpawnReusesReturnedInstancesAndCulls) {
  Time::Reset();
  Scene scene;
  GameObject* proto = GameObject::Create("Block");
  proto->SetActive(false);
  proto->AddComponent<Counter>();
  GameObject* group = GameObject::Create("Pools");
  auto* pool = group->AddComponent<SpawnPool>();
  auto settings = std::make_shared<PrefabPool>(proto);
  settings->cullAbove = 2;
  pool->CreatePrefabPool(settings);
  pool->CreatePrefabPool(settings);  // listed already: nothing happens
  EXPECT_EQ(pool->prefabPools().size(), 1u);
  EXPECT_EQ(settings->despawned.size(), 1u) << "one instance made ready";

  GameObject* a = pool->Spawn("Block");
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->name(), "Block");
  EXPECT_EQ(settings->despawned.size(), 0u) << "the ready one was used";
  GameObject* b = pool->Spawn("Block");
  EXPECT_NE(a, b) << "a new one when none is waiting";
  pool->Despawn(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool->Spawn("Block"), a) << "returned instances come back";
  // One enable for each time it was handed out: the first Spawn and the one after Despawn. Waiting
  // in the pool adds none.
  EXPECT_EQ(a->GetComponent<Counter>()->enables, 2);
  EXPECT_EQ(pool->Spawn("Nothing"), nullptr);

  std::vector<GameObject*> many;
  for (int i = 0; i < 6; ++i) many.push_back(pool->Spawn("Block"));
  pool->DespawnAll();
  // a, b and the six in many are all out at this point, so 8 come back. Culling is left to the
  // frames that follow, hence the full count here.
  EXPECT_EQ(settings->despawned.size(), 8u);
  for (int i = 0; i < 70; ++i) scene.Frame(1.f / 60);
  EXPECT_EQ(settings->despawned.size(), 2u) << "culled down to cullAbove";
}

TEST(TextureTest, PixelsReadFromTheBottomUp) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "ps_tex_test";
  fs::create_directories(dir / "Maps");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<uint8_t*>(s->pixels);
  // Top-left red, top-right transparent, bottom-left green, bottom-right blue (as stored: top row first).
  uint8_t data[16] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 128};
  // Rows are copied one by one because SDL may pad them: pitch can be larger than the 8 bytes that
  // two RGBA pixels take.
  for (int y = 0; y < 2; ++y) std::memcpy(px + y * s->pitch, data + y * 8, 8);
  IMG_SavePNG(s, (dir / "Maps" / "tiny.png").c_str());
  SDL_FreeSurface(s);
  std::string old = Resources::Root();
  Resources::SetRoot(dir.string());
  auto t = Resources::LoadTexture("Maps/tiny");
  ASSERT_TRUE(t);
  // y is flipped against the stored rows: the second stored row is y = 0, so green, which starts
  // that row in data, is read at (0, 0) and red at (0, 1).
  EXPECT_EQ(t->GetPixel(0, 0), (Color{0, 1, 0, 1})) << "(0, 0) is bottom-left";
  EXPECT_EQ(t->GetPixel(0, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(t->Alpha(1, 1), 0);
  EXPECT_NEAR(t->GetPixel(1, 0).a, 128 / 255.f, 1e-6);
  auto block = t->GetPixels(0, 0, 2, 2);
  ASSERT_EQ(block.size(), 4u);
  // The index is y * width + x, so in a block 2 wide block[2] is x = 0, y = 1.
  EXPECT_EQ(block[0], t->GetPixel(0, 0));
  EXPECT_EQ(block[2], t->GetPixel(0, 1)) << "rows from the bottom up";
  EXPECT_FALSE(Resources::LoadTexture("Maps/none"));
  Resources::SetRoot(old);
  fs::remove_all(dir);
}

}  // namespace
