// The real play field, headless: every kind of weapon is equipped, aimed and fired through the
// pointer at the first level's picture; blocks must break and every projectile must end. Where an
// offscreen window opens, pictures of the weapons in flight are saved (PIXELSHOT_SHOT_DIR, else the
// test's temporary folder).
#include <filesystem>

#include "config/game_config.h"
#include "config/music_player.h"
#include "content/play_field.h"
#include "content/weapons/weapon_templates.h"
#include "game/obj_pool.h"
#include "game/play_links.h"
#include "game/play_field.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/render/world_text.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/window/screen.h"
#include "platform/window/window.h"
#include "progress/user_data.h"
#include "tests/weapons/weapon_test_util.h"

namespace wtest {
namespace {

std::string ShotDir() {
  if (const char* d = std::getenv("PIXELSHOT_SHOT_DIR")) return d;
  return ::testing::TempDir();
}

// Runs the play field from its own templates with input injected into the engine, where WeaponTest
// builds a bare field by hand and feeds its own pointer. SetUp first puts the shared state
// (settings, time, random seed, layers, links, ports) into a known condition, then loads the
// config, the pools, the camera and last the play field.
class WeaponSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::Close();
    eng::Prefs::DeleteAll();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    eng::Time::Reset();
    eng::Time::setTimeScale(1);
    eng::Random::Seed(3);
    eng::Input::Reset();
    eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
    eng::Layers::ResetCollisions();
    PlayLinks::Get() = PlayLinks{};
    WeaponLinks::Get() = WeaponLinks{};  // the engine's own pointer, no HUD
    SoundPort::Install(nullptr);
    HapticsPort::Install(std::make_unique<RecordHaptics>());
    CameraPort::Install(nullptr);
    for (int s = 0; s < 3; ++s) UserData::SetIsPrompt(s, 1);

    scene = std::make_unique<eng::Scene>();
    // Steps the tweens with the scene's own frame time, so they keep pace with Frames and Run.
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    content::RegisterPlayFieldTemplates();
    content::RegisterWeaponTemplates();
    GameObject* cfg = GameObject::Create("ZK_Config");
    cfg->AddComponent<GameConfig>();
    ASSERT_TRUE(GameConfig::IsLoadedDone());
    GameObject::Create("ZK_Music")->AddComponent<MusicPlayer>();
    GameObject::Instantiate(scene->LoadTemplate(content::kPools));
    // The play size the start button zooms to, as the main screen does.
    CameraPort::Current().SetOrthographicSize(StaticData::cameraSize_Game);
    camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<eng::Camera>()->orthographicSize = StaticData::cameraSize_Game;
    camera->AddComponent<ShakeCamera>();

    GameObject* g = GameObject::Instantiate(scene->LoadTemplate(content::kGameController));
    g->SetActive(true);
    game = g->GetComponent<PlayField>();
    game->OnStartGame_Wall();
  }
  void TearDown() override {
    eng::Input::Reset();
    // Tweens are killed while the scene still exists, so none is left working on an object that
    // goes away with it.
    eng::Tweens::KillAll();
    scene.reset();
    PlayLinks::Get() = PlayLinks{};
    eng::WallClock::UseSystemClock();
    ConfigTables::ClearTables();
    HapticsPort::Install(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  void Run(double seconds) {
    // The 1e-6 slack keeps rounding in the summed frame times from adding a frame: 0.2 s is 12
    // frames, not 13.
    double until = eng::Time::time() + seconds;
    while (eng::Time::time() + 1e-6 < until) scene->Frame(1.f / 60);
  }
  // World units to the screen pixels the pointer reports, through the game's camera.
  static eng::Vec2 ToScreen(Vec3 world) {
    CameraPort& cam = CameraPort::Current();
    const eng::Vec2 size = cam.ScreenSize();
    // The inverse of ScreenToWorldPoint is interpolated from two opposite corners. With corners at
    // x -2 and 2 on a screen 400 wide, world x 1 lies three quarters across and gives 300. A
    // flipped y axis comes out right too, because the differences keep their sign. This needs a
    // camera that is not turned.
    const Vec3 w0 = cam.ScreenToWorldPoint({0, 0, 0}), w1 = cam.ScreenToWorldPoint({size.x, size.y, 0});
    return {(world.x - w0.x) / (w1.x - w0.x) * size.x, (world.y - w0.y) / (w1.y - w0.y) * size.y};
  }
  int LiveShots() const {
    int n = 0;
    for (int i = 0; i < game->m_Buttle_Tra->childCount(); ++i)
      if (!game->m_Buttle_Tra->GetChild(i)->destroyed()) ++n;
    return n;
  }
  int Broken() const { return GameConfig::Instance->stageCache.fallNums; }
  static bool CanDraw() {
    // The window is opened once and kept for later calls; if none opens, the callers skip the
    // pictures and still check the weapons.
    if (!eng::Window::IsOpen()) {
      eng::WindowConfig cfg;
      cfg.headless = true;
      if (!eng::Window::Open(cfg)) return false;
      eng::Graphics::Attach(eng::Window::sdlRenderer());
    }
    eng::Screen::SetDrawableSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    return true;
  }

  std::unique_ptr<eng::Scene> scene;
  GameObject* camera = nullptr;
  PlayField* game = nullptr;
};

// One weapon's turn in the table below. The times in shots must rise, because the loop waits for
// one picture before it looks at the next.
struct Firing {
  int id;
  const char* name;
  float hold;                // seconds the finger stays down (the hold-to-fire kinds shoot meanwhile)
  std::vector<float> shots;  // seconds after the release at which a picture is saved
};

TEST_F(WeaponSceneTest, EveryKindBreaksBlocksAndEveryProjectileEnds) {
  const Firing firings[] = {
      {0, "pistol", 0.5f, {0.1f}},
      {1, "grenade", 0.1f, {0.45f, 0.85f}},
      {5, "longbow", 0.1f, {0.08f}},
      {3, "hammer", 0.1f, {0.35f}},
      {4, "bouncer", 0.1f, {0.5f}},
      {7, "shuriken", 0.1f, {0.45f}},
      {8, "yoyo", 0.1f, {0.3f}},
      {9, "fireball", 0.1f, {0.4f, 0.95f}},
      {10, "lightning", 0.1f, {0.05f}},
      {11, "melody", 0.6f, {0.1f}},
      {19, "laser", 0.1f, {}},
      {13, "blackhole", 0.1f, {0.5f, 1.2f, 1.9f, 3.0f}},
      {2, "airstrike", 0.1f, {0.55f, 1.1f}},
      {17, "nuke", 0.1f, {1.5f, 3.2f, 3.9f, 4.6f}},
      {16, "meteor", 0.1f, {0.45f, 0.8f}},
      {14, "firecracker", 0.1f, {0.95f}},
      {12, "tennis", 0.1f, {0.2f}},
      {15, "starblades", 0.1f, {0.5f}},
      {6, "twinblasters", 0.5f, {0.1f}},
      {18, "crossbow", 0.1f, {0.07f}},
  };
  const bool draw = CanDraw();
  std::filesystem::create_directories(ShotDir());
  // Several weapons share a kind, so the table's 20 ids are gathered into a set, which the last
  // check counts.
  std::set<int> kinds;
  for (const Firing& f : firings) {
    SCOPED_TRACE(f.name);
    // Each weapon starts on a picture set up anew, so Broken() should count its own hits alone.
    // The laser's check for 0 relies on this, as the weapons before it have broken blocks.
    game->Init();
    Run(0.2);
    ASSERT_GT(game->LiveBlockCount(), 50);
    game->OnChangeWeapon(f.id);
    ASSERT_TRUE(game->weaponObj);
    WeaponController* w = game->weaponObj->GetComponent<WeaponController>();
    ASSERT_EQ(w->id, f.id);
    kinds.insert(static_cast<int>(w->weaponType));
    Frames(2);
    // Down on the aim line, then a pull of one unit straight down: aimed at the picture's centre.
    const Vec3 weapon = game->weaponObj->transform().position();
    eng::Input::InjectPress(ToScreen(weapon + Vec3{0, -0.3f, 0}));
    // A frame between press and move lets the press be handled at its own place, 0.3 below the
    // weapon, before the pointer goes on to 1.0 below.
    Frames(1);
    eng::Input::InjectMove(ToScreen(weapon + Vec3{0, -1.0f, 0}));
    Run(f.hold);
    if (WeaponController::AimStyle(w->weaponType) == AimingStyle::ReleaseAtTarget) {
      EXPECT_NEAR(w->endPos.y, StaticData::startPos_Map, 0.05) << "aimed at the picture's centre";
    }
    eng::Input::InjectRelease();
    Frames(1);
    const double released = eng::Time::time();
    size_t next = 0;
    int most = 0;
    // Fifteen seconds is the limit for projectiles that do not end; the count after the loop then
    // fails instead of the test hanging.
    while (eng::Time::time() - released < 15) {
      Frames(1);
      most = std::max(most, LiveShots());
      // The picture is taken on the first frame at or past its time, at most one a frame. For the
      // grenade, 0.45 and 0.85 give weapon_grenade_0.png and weapon_grenade_1.png.
      if (next < f.shots.size() && eng::Time::time() - released >= f.shots[next]) {
        if (draw) {
          std::string err;
          const std::string file = ShotDir() + "/weapon_" + f.name + "_" + std::to_string(next) + ".png";
          EXPECT_TRUE(eng::FrameRenderer::Screenshot(file, &err)) << err;
        }
        // Advances without drawing as well, since the early exit below waits until the last
        // picture time has passed.
        ++next;
      }
      // An empty container alone does not prove the weapon is finished, as a launch may still be
      // to come. The 2.5 s cover such gaps; for the laser, which has no picture times, they are
      // the whole watch for a stray projectile.
      if (next >= f.shots.size() && LiveShots() == 0 && eng::Time::time() - released > 2.5) break;
    }
    EXPECT_EQ(LiveShots(), 0) << "every projectile ended";
    if (f.id == 19) {
      EXPECT_EQ(most, 0) << "the laser launches nothing";
      EXPECT_EQ(Broken(), 0);
    } else {
      EXPECT_GT(most, 0);
      EXPECT_GT(Broken(), 0) << "blocks broke";
    }
    EXPECT_EQ(game->gunsight_Obj->activeSelf(), false) << "no gunsight left behind";
  }
  EXPECT_EQ(kinds.size(), static_cast<size_t>(kWeaponTypeCount)) << "all fifteen kinds";
}

// A timed weapon equipped on the real play field shows its remaining time on the shipped label,
// over the weapon, and counts it down as it is used.
TEST_F(WeaponSceneTest, ATimedWeaponShowsItsRemainingTime) {
  const bool draw = CanDraw();
  game->Init();
  Run(0.2);
  // 3725 s is 1 h (3600), 2 min (120) and 5 s, hence 01:02:05 below. It is stored before the
  // weapon is equipped, so the label can show it from the start.
  UserData::SetWeaponUseTime(21, 3725);
  game->OnChangeWeapon(21);
  ASSERT_TRUE(game->weaponObj);
  WeaponController* w = game->weaponObj->GetComponent<WeaponController>();
  ASSERT_EQ(w->useType, 3);
  ASSERT_TRUE(w->timeObj);
  std::vector<eng::WorldText*> texts;
  w->timeObj->GetComponentsInChildren<eng::WorldText>(texts);
  ASSERT_EQ(texts.size(), 1u) << "one text on the label";
  GameObject* back = w->timeObj->GetChild(0);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetChild(0), texts[0]->gameObject()) << "the text the weapon writes: child 0 of child 0";
  EXPECT_EQ(texts[0]->text, "01:02:05");
  EXPECT_TRUE(texts[0]->gameObject()->activeInHierarchy());
  // 1.05 s is 63 frames: past the first whole second and well short of the next, so exactly one
  // second comes off.
  Run(1.05);
  EXPECT_EQ(texts[0]->text, "01:02:04") << "one second of use";
  if (draw) {
    std::string err;
    EXPECT_TRUE(eng::FrameRenderer::Screenshot(ShotDir() + "/weapon_use_time.png", &err)) << err;
  }
}

}  // namespace
}  // namespace wtest
