// Weapons under load: frames of a full picture with a stream of shots crossing it, the lightning
// bolt's redraw (points, strip collider and the physics step that meets it), and the cost of one
// projectile's launch for each template.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_count.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "content/weapons/weapon_templates.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "weapons/bullet_kinds.h"
#include "weapons/launch_bullet.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// A block that takes hits by the blocks' rule and never breaks, so the field stays full.
class SteadyBlock : public eng::Component {
  ENG_COMPONENT(SteadyBlock)
 public:
  void OnTriggerEnter2D(eng::Collider2D* c) override { Hit(c ? c->gameObject() : nullptr); }
  void OnCollisionEnter2D(const eng::Collision2D& c) override { Hit(c.gameObject); }
  void Hit(GameObject* other) {
    if (!other || other->tag() != StaticData::Bullet) return;
    Bullet* b = other->GetComponent<Bullet>();
    if (!b && other->parent()) b = other->parent()->GetComponent<Bullet>();
    if (b && b->GetAttack() > 0) b->SubAttack(1);
  }
};

// A 32 x 32 picture of blocks at the picture's place, a projectile container and a launcher at the
// weapon's place.
struct Field {
  std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>();
  GameObject* container = nullptr;
  LaunchBullet* launcher = nullptr;
  explicit Field() {
    eng::Prefs::Close();
    eng::Time::Reset();
    eng::Random::Seed(5);
    eng::Layers::ResetCollisions();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    GameConfig::ScreenWidth = 4.5f;
    GameConfig::ScreenHeight = 8.f;
    std::string error;
    ConfigTables::ReadConfigFiles(&error);
    scene->physics().SetGravity({0, 0});
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    content::RegisterWeaponTemplates();
    const int enemy = eng::Layers::NameToLayer(StaticData::Enemy);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        GameObject* b = GameObject::Create("Block");
        b->SetTag(StaticData::Enemy);
        b->SetLayer(enemy);
        b->transform().SetPosition({(x - 15.5f) * 0.15f, StaticData::startPos_Map + (y - 15.5f) * 0.15f, 0});
        b->AddComponent<eng::BoxCollider2D>()->SetSize({0.15f, 0.15f});
        b->AddComponent<SteadyBlock>();
      }
    container = GameObject::Create("Buttle");
    GameObject* l = GameObject::Create("Launcher");
    l->transform().SetPosition({0, StaticData::startPos_Weapon, 0});
    launcher = l->AddComponent<LaunchBullet>();
    scene->Frame(1.f / 60);
  }
  ~Field() {
    eng::Tweens::KillAll();
    scene.reset();
    ConfigTables::ClearTables();
  }
  GameObject* Template(const std::string& name) {
    GameObject* t = GameObject::Instantiate(scene->LoadTemplate(name), launcher->transform().position(), Vec3{},
                                            launcher->gameObject());
    t->SetActive(false);
    return t;
  }
};

// One frame of play while a gun keeps `perFrame` bullets a frame coming (aimed at random into the
// picture, attack 6 each): the frame's physics step, contacts, every projectile's update and the
// launches.
void BM_WeaponStreamFrame(benchmark::State& state) {
  Field f;
  GameObject* bullet = f.Template("Prefabs/Bullets/Bullet");
  const int perFrame = static_cast<int>(state.range(0));
  auto fire = [&] {
    f.launcher->transform().SetEulerAngles({0, 0, eng::Random::Range(-20.f, 20.f)});
    f.launcher->LaunchFirearm({bullet,
                                        perFrame,
                                        "",
                                        1,
                                        ShapeStyle::Circle,
                                        22,
                                        6,
                                        7,
                                        0,
                                        0,
                                        {0, StaticData::startPos_Weapon + 0.55f, 0},
                                        {},
                                        f.container});
  };
  for (int i = 0; i < 60; ++i) {  // warm up to a steady stream
    fire();
    f.scene->Frame(1.f / 60);
  }
  uint64_t allocs0 = bench::Allocations();
  for (auto _ : state) {
    fire();
    f.scene->Frame(1.f / 60);
  }
  // Heap allocations per frame, the launches and the blocks' bursts included.
  state.counters["allocs"] =
      benchmark::Counter(double(bench::Allocations() - allocs0), benchmark::Counter::kAvgIterations);
  state.counters["live_shots"] = f.container->childCount();
}
BENCHMARK(BM_WeaponStreamFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

// The lightning bolt redrawn across the picture: new jittered points and a new strip collider, then
// the physics step that finds what the strip now overlaps.
void BM_WeaponLightningRedraw(benchmark::State& state) {
  Field f;
  GameObject* bolt = f.Template("Prefabs/Bullets/Lightning");
  bolt->SetActive(true);
  auto* flash = bolt->GetComponent<Flash_Bullet>();
  flash->Init(WeaponType::Flash, 1000000, 1, ShapeStyle::Polygon, false);
  flash->NumberOfSegments = static_cast<int>(state.range(0));
  flash->FrameRate = 0;
  flash->startPos = {0, StaticData::startPos_Weapon + 0.7f, 0};
  flash->endPos = {0.8f, StaticData::startPos_Map + 2, 0};
  bolt->SetParent(nullptr);
  bolt->transform().SetPosition({0, 0, 0});
  for (auto _ : state) {
    flash->RenderLightning();
    f.scene->physics().Sync();
    f.scene->physics().Step(eng::Time::kFixedDeltaTime);
    f.scene->physics().DeliverContacts();
  }
}
BENCHMARK(BM_WeaponLightningRedraw)->Arg(8)->Arg(14)->Arg(40)->Unit(benchmark::kMicrosecond);

// One projectile launched from each template: clone, wake, Init and the kind's launch.
void BM_WeaponLaunchOne(benchmark::State& state) {
  static const char* kNames[] = {"Bullet", "Grenade", "Lightning", "BlackHole", "AirBomb", "Nuke", "Firecracker"};
  const char* name = kNames[state.range(0)];
  state.SetLabel(name);
  Field f;
  GameObject* t = f.Template(std::string("Prefabs/Bullets/") + name);
  using Pattern = void (LaunchBullet::*)(const LaunchArgs&);
  Pattern p = &LaunchBullet::LaunchFirearm;
  switch (state.range(0)) {
    case 1: p = &LaunchBullet::LaunchCannon; break;
    case 2: p = &LaunchBullet::LaunchFlash; break;
    case 3: p = &LaunchBullet::LaunchBlackHole; break;
    case 4: p = &LaunchBullet::LaunchAirSupport; break;
    case 5: p = &LaunchBullet::LaunchNBomb; break;
    case 6: p = &LaunchBullet::LaunchCannon; break;
    default: break;
  }
  int n = 0;
  for (auto _ : state) {
    (f.launcher->*p)({t, 1, "", 1, ShapeStyle::Circle, 5, 5, 6, 0, 0, {0, -2.6f, 0}, {0, 1.8f, 0}, f.container});
    if (++n % 64 == 0) {
      state.PauseTiming();
      for (int i = 0; i < f.container->childCount(); ++i) GameObject::Destroy(f.container->GetChild(i));
      f.scene->Frame(0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_WeaponLaunchOne)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
