#pragma once
// The game's scene as the binary builds it (camera, configuration, sound, pools, the interface with
// its screen manager and screens), headless on a 540 x 960 screen, with a scripted advertising
// provider and recorded vibrations.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/engine_ports.h"
#include "config/game_config.h"
#include "config/music_player.h"
#include "content/play_field.h"
#include "content/screens/screens.h"
#include "content/weapons/weapon_templates.h"
#include "game/play_links.h"
#include "game/block.h"
#include "game/play_field.h"
#include "platform/ads/telemetry.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/app_events.h"
#include "platform/window/screen.h"
#include "progress/user_data.h"
#include "screens/video_badge.h"
#include "services/game_advert.h"
#include "services/statistic_data.h"
#include "ui/game_settings.h"
#include "ui/ui_manager.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_view.h"

namespace stest {

using eng::GameObject;
using services::GameAdvert;
class RecordHaptics : public HapticsPort {
 public:
  std::vector<ShakeKind>* played;
  explicit RecordHaptics(std::vector<ShakeKind>* out) : played(out) {}
  void Play(ShakeKind kind) override { played->push_back(kind); }
};

// An advertising provider whose videos are ready and pay at once (or hold the reward until Pay()).
class FakeAds : public GameAdvert::Provider {
 public:
  struct State {
    bool ready = true;
    bool payAtOnce = true;
    std::vector<std::string> shown;
    std::vector<int> interstitials;
    std::vector<std::function<void()>> held;
  };
  explicit FakeAds(std::shared_ptr<State> s) : s_(std::move(s)) {}
  bool IsRewardReady() const override { return s_->ready; }
  void ShowRequestRewardBasedVideo(const std::string& placement, std::function<void()> onReward) override {
    s_->shown.push_back(placement);
    if (s_->payAtOnce)
      onReward();
    else
      s_->held.push_back(std::move(onReward));
  }
  void IsShowInterstitial(int weight) override { s_->interstitials.push_back(weight); }

 private:
  std::shared_ptr<State> s_;
};

// The analytics SDK's side: every event the reporter sent, as "event/parameter/value".
class RecordAnalytics : public eng::ads::AnalyticsSdk {
 public:
  std::vector<std::string> events;
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override {
    events.push_back(name + "/" + parameter + "/" + value);
  }
  // The events that begin with `prefix`, in order.
  std::vector<std::string> Matching(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
};

inline void ResetProcessState() {
  eng::Prefs::Close();
  eng::Prefs::DeleteAll();
  eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
  eng::Time::Reset();
  eng::Time::setTimeScale(1);
  eng::Random::Seed(7);
  eng::Input::Reset();
  eng::EventSystem::Reset();
  eng::Screen::SetDrawableSize(540, 960);
  eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
  eng::Layers::ResetCollisions();
  eng::BackHandlers::Clear();
  PlayLinks::Get() = PlayLinks{};
  WeaponLinks::Get() = WeaponLinks{};
  SoundPort::Install(nullptr);
  CameraPort::Install(nullptr);
  GameAdvert::SetProvider(nullptr);
  GameAdvert::ClearRequests();
  eng::ads::AnalyticsSdk::Install(nullptr);
  eng::ads::AttributionSdk::Install(nullptr);
  UserDataLinks::Get() = UserDataLinks{};
  AchievementLinks::Get() = AchievementLinks{};
  GameSettings::localeSource = nullptr;
}

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    HapticsPort::Install(std::make_unique<RecordHaptics>(&vibrations));
    scene = std::make_unique<eng::Scene>();
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    scene->AddClearHook([] { eng::Tweens::KillAll(); });
    eng::UISystem::Install(*scene);
    BeforeBoot();
    content::RegisterPlayFieldTemplates();
    content::RegisterWeaponTemplates();
    content::RegisterScreenTemplates();
    camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition(StaticData::cameraPos_Init);
    cam = camera->AddComponent<eng::Camera>();
    cam->orthographicSize = StaticData::cameraSize_Init;
    camera->AddComponent<ShakeCamera>();
    GameObject* cfgObj = GameObject::Create("ZK_Config");
    cfgObj->SetActive(false);
    auto* cfg = cfgObj->AddComponent<GameConfig>();
    cfg->MainCamera = cam;
    cfg->m_Gold_Sprite = eng::Resources::LoadSprite("UI/Icons/coin");
    cfgObj->SetActive(true);
    ASSERT_TRUE(GameConfig::IsLoadedDone());
    GameObject::Create("ZK_Music")->AddComponent<MusicPlayer>();
    GameObject::Instantiate(scene->LoadTemplate(content::kPools));
    GameSettings::Install();
    canvas = content::BuildInterface();
  }
  void TearDown() override {
    scene.reset();
    ResetProcessState();
    HapticsPort::Install(nullptr);
    eng::WallClock::UseSystemClock();
  }
  // Progress written before the scene starts (a returning player).
  virtual void BeforeBoot() {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  void Run(double seconds) {
    double until = eng::Time::time() + seconds;
    while (eng::Time::time() + 1e-6 < until) scene->Frame(1.f / 60);
  }
  // Start-up to the home view: the loading screen fills in 2 s.
  void ToHome() {
    Run(2.3);
    ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  }
  // The home view's start button, and the zoom to the play size.
  void StartPlay() {
    ToHome();
    Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
    Run(0.8);
  }
  GameObject* Find(const std::string& path) const { return scene->FindByPath(path); }
  // Clicks the button at `path` as the player's tap would reach it (it must be shown).
  void Press(const std::string& path) {
    GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
    auto* b = o->GetComponent<eng::Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->interactable()) << path;
    b->Press();
  }
  // The player's tap at the centre of the element at `path`: whatever the event system finds nearest
  // there gets it, as a finger would (the element itself, or something lying over it).
  void Tap(const std::string& path) {
    GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
    auto* rt = o->GetComponent<eng::RectTransform>();
    ASSERT_NE(rt, nullptr) << path;
    eng::Canvas::RefreshAll();
    eng::Input::InjectPress(rt->ScreenRect().center());
    Frames(1);
    eng::Input::InjectRelease();
    Frames(1);
  }
  // The back key (Esc), as the window hands it over.
  bool Back() { return eng::BackHandlers::HandleBack(); }
  bool Shown(const std::string& path) const {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  template <class T>
  T* Screen(ScreenId id) const {
    return UIManager::GetScreen<T>(id);
  }
  PlayField* Game() const { return PlayField::instance; }
  StageCache& Stage() const { return GameConfig::Instance->stageCache; }
  // Breaks every block of the level at once (as projectiles would), or the first `n`.
  void ClearLevel();
  void ClearLevelPart(int n);
  // The analytics reporter, as the game starts it, over a recording SDK; what it sends at its own start
  // (the day count) is left out.
  std::shared_ptr<RecordAnalytics> StartReporter() {
    auto sdk = std::make_shared<RecordAnalytics>();
    eng::ads::AnalyticsSdk::Install(sdk);
    GameObject::Create("StatisticData")->AddComponent<StatisticData>();
    sdk->events.clear();
    return sdk;
  }
  std::shared_ptr<FakeAds::State> InstallAds() {
    auto s = std::make_shared<FakeAds::State>();
    GameAdvert::SetProvider(std::make_unique<FakeAds>(s));
    return s;
  }
  int CountSelection() const {
    int n = 0;
    for (ShakeKind k : vibrations) n += k == ShakeKind::Selection;
    return n;
  }

  std::unique_ptr<eng::Scene> scene;
  GameObject* camera = nullptr;
  eng::Camera* cam = nullptr;
  GameObject* canvas = nullptr;
  std::vector<ShakeKind> vibrations;
};

inline void GameSceneTest::ClearLevelPart(int n) {
  PlayField* g = Game();
  ASSERT_NE(g, nullptr);
  std::vector<Block*> blocks;
  for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i)
    if (auto* e = g->m_Enemy_Tra->GetChild(i)->GetComponent<Block>()) blocks.push_back(e);
  ASSERT_FALSE(blocks.empty()) << "the level has no blocks yet";
  for (size_t i = 0; i < blocks.size() && static_cast<int>(i) < n; ++i)
    blocks[i]->OnSubBlood(WeaponType::Firearm, blocks[i]->blood, nullptr);
}

inline void GameSceneTest::ClearLevel() { ClearLevelPart(1 << 30); }

}  // namespace stest
