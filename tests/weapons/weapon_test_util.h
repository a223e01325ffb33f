#pragma once
// What the weapon tests share: a scene with a bare play field (containers, gunsight, aim line, the
// use-time label), the weapon and projectile templates, a sound object, a pointer the test moves,
// the HUD calls recorded, and a stand-in block that takes hits by the blocks' rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/engine_ports.h"
#include "config/static_data.h"
#include "config/game_config.h"
#include "config/music_player.h"
#include "content/weapons/weapon_templates.h"
#include "game/play_links.h"
#include "game/play_field.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "progress/user_data.h"
#include "weapons/bullet.h"
#include "weapons/bullet_kinds.h"
#include "weapons/destroy_bullet.h"
#include "weapons/launch_bullet.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_view.h"
#include "weapons/weapon_controller.h"

namespace wtest {

using eng::GameObject;
using eng::Vec3;

// Notes when its object is shown or hidden, into a shared list of events.
class Recorder : public eng::Component {
  ENG_COMPONENT(Recorder)
 public:
  std::vector<std::string>* events = nullptr;
  std::string name;
  std::function<void()> onShow;
  void OnEnable() override {
    if (events) events->push_back(name + "+");
    if (onShow) onShow();
  }
  void OnDisable() override {
    if (events) events->push_back(name + "-");
  }
};

// A block as the play field makes it, reduced to the hit rule: a projectile's attack above 0 is taken
// as damage and the projectile spends this block's hit points; at its hit points the block breaks.
class TestBlock : public eng::Component {
  ENG_COMPONENT(TestBlock)
 public:
  int blood = 1, harm = 0, hits = 0;
  bool isDie = false;
  void OnTriggerEnter2D(eng::Collider2D* c) override { OnHit(c ? c->gameObject() : nullptr); }
  void OnCollisionEnter2D(const eng::Collision2D& c) override { OnHit(c.gameObject); }
  void OnHit(GameObject* other) {
    if (isDie || !other || other->tag() != StaticData::Bullet) return;
    Bullet* b = other->GetComponent<Bullet>();
    if (!b && other->parent()) b = other->parent()->GetComponent<Bullet>();
    if (!b || b->GetAttack() <= 0) return;
    ++hits;
    harm += b->GetAttack();
    b->SubAttack(blood);
    if (harm >= blood) {
      isDie = true;
      if (auto* box = GetComponent<eng::BoxCollider2D>()) box->SetEnabled(false);
    }
  }
};

// Remembers every vibration asked for.
class RecordHaptics : public HapticsPort {
 public:
  std::vector<ShakeKind> played;
  void Play(ShakeKind kind) override { played.push_back(kind); }
};

class WeaponTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::Close();
    eng::Prefs::DeleteAll();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    eng::Time::Reset();
    eng::Time::setTimeScale(1);
    eng::Random::Seed(7);
    eng::Layers::ResetCollisions();
    SoundPort::Install(nullptr);
    HapticsPort::Install(std::make_unique<RecordHaptics>());
    CameraPort::Install(nullptr);
    PlayLinks::Get() = PlayLinks{};
    PlayLinks::Get().SetText = [this](GameObject*, const std::string& t) { texts.push_back(t); };
    WeaponLinks::Get() = WeaponLinks{};
    WeaponLinks::Get().OnShow_BulletProgress = [this](int, float sum, float cur) {
      barSum = sum;
      barCur = cur;
    };
    WeaponLinks::Get().OnPromptAnim = [this](int type) { events.push_back("prompt" + std::to_string(type)); };
    WeaponLinks::Get().OnKillPromptAnim = [this] { events.push_back("kill"); };
    WeaponLinks::Get().PointerSource = [this] { return pointer; };
    logSink = eng::Log::AddSink([this](std::string_view line) {
      if (line.rfind("--------", 0) == 0) events.push_back("shot");
    });
    GameConfig::ScreenWidth = 4.5f;
    GameConfig::ScreenHeight = 8.f;
    std::string error;
    ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;

    scene = std::make_unique<eng::Scene>();
    scene->physics().SetGravity({0, 0});
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    content::RegisterWeaponTemplates();

    GameObject* music = GameObject::Create("ZK_Music");
    music->AddComponent<MusicPlayer>();
    MakeField();
    Frames(1);  // the sound object publishes itself on its first frame
  }

  void TearDown() override {
    eng::Log::RemoveSink(logSink);
    eng::Tweens::KillAll();
    scene.reset();
    WeaponLinks::Get() = WeaponLinks{};
    PlayLinks::Get() = PlayLinks{};
    ConfigTables::ClearTables();
    ShakeCamera::instance = nullptr;
    HapticsPort::Install(nullptr);
  }

  // A play field with no templates of its own: its containers, gunsight, aim line and use-time
  // label are made here, as the controller's template would have them.
  void MakeField() {
    GameObject* g = GameObject::Create("ZK_Game");
    game = g->AddComponent<PlayField>();
    GameObject* root = GameObject::Create("GameRoot");
    game->gameTra_Obj = root;
    game->m_Player_Tra = GameObject::Create("Player", root);
    game->m_Enemy_Tra = GameObject::Create("Enemy", root);
    game->m_Effect_Tra = GameObject::Create("Effect", root);
    game->m_Other_Tra = GameObject::Create("Other", root);
    game->m_Buttle_Tra = GameObject::Create("Buttle", root);
    game->m_DestroyEnemy_Tra = GameObject::Create("DestroyEnemy", root);
    GameObject* sight = GameObject::Create("Gunsight", game->m_Player_Tra.get());
    auto* rs = sight->AddComponent<Recorder>();
    rs->events = &events;
    rs->name = "gunsight";
    rs->onShow = [this] { bulletsWhenGunsightShown = Bullets(); };
    sight->SetActive(false);
    game->gunsight_Obj = sight;
    GameObject* line = GameObject::Create("Subline", game->m_Player_Tra.get());
    line->transform().SetPosition({0, StaticData::startPos_Weapon, 0});
    auto* box = line->AddComponent<eng::BoxCollider2D>();
    box->SetSize({7.5f, 1.6f});
    box->SetIsTrigger(true);
    for (int i = 0; i < 4; ++i) {
      GameObject* dot = GameObject::Create("Dot" + std::to_string(i), line);
      if (i == 1) {
        auto* rd = dot->AddComponent<Recorder>();
        rd->events = &events;
        rd->name = "subline";
      }
    }
    game->subline_Obj = line;
    GameObject* label = GameObject::Create("WeaponUseTime");
    label->SetActive(false);
    GameObject::Create("Text", GameObject::Create("Back", label));
    game->weaponUseTime_Tmpl = label;
  }

  // A weapon from its template, initialised with `data` and equipped the way the play field does it.
  WeaponController* Equip(const WeaponData& data) {
    if (game->weaponObj) GameObject::Destroy(game->weaponObj.get());
    GameObject* tmpl = GameAssets::LoadObj(data.prefab);
    EXPECT_NE(tmpl, nullptr) << data.prefab;
    if (!tmpl) return nullptr;
    GameObject* w =
        GameObject::Instantiate(tmpl, Vec3{0, StaticData::startPos_Weapon, 0}, Vec3{}, game->m_Player_Tra.get());
    w->SetActive(false);
    WeaponController* c = w->GetComponent<WeaponController>();
    c->Init(data);
    w->SetActive(true);
    game->weaponObj = w;
    return c;
  }
  // The shipped record of weapon `id`, changed by `edit`.
  static WeaponData Record(int id, const std::function<void(WeaponData&)>& edit = nullptr) {
    const WeaponData* d = ConfigTables::GetWeaponData(id);
    WeaponData w = d ? *d : WeaponData{};
    if (edit) edit(w);
    return w;
  }

  // The pointer for the next frame; edges last one frame.
  void Press(Vec3 at) {
    pointer = weapon_view::Pointer{true, true, false, at};
    Frames(1);
    pointer.down = false;
  }
  void Move(Vec3 at, int frames = 1) {
    pointer.world = at;
    Frames(frames);
  }
  void Release() {
    pointer.held = false;
    pointer.up = true;
    Frames(1);
    pointer.up = false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }
  void Run(double seconds) {
    double until = eng::Time::time() + seconds;
    while (eng::Time::time() + 1e-6 < until) scene->Frame(1.f / 60);
  }
  int Bullets() const {
    int n = 0;
    for (int i = 0; i < game->m_Buttle_Tra->childCount(); ++i)
      if (!game->m_Buttle_Tra->GetChild(i)->destroyed()) ++n;
    return n;
  }
  std::vector<Bullet*> LiveBullets() const {
    std::vector<Bullet*> out;
    for (int i = 0; i < game->m_Buttle_Tra->childCount(); ++i) {
      GameObject* o = game->m_Buttle_Tra->GetChild(i);
      if (Bullet* b = o->GetComponent<Bullet>(); b && !o->destroyed()) out.push_back(b);
    }
    return out;
  }
  static RecordHaptics& Haptics() { return static_cast<RecordHaptics&>(HapticsPort::Current()); }

  // A static block of `size` at `at`.
  TestBlock* Block(Vec3 at, int blood = 1, float size = 0.15f) {
    GameObject* b = GameObject::Create("Block", game->m_Enemy_Tra.get());
    b->SetTag(StaticData::Enemy);
    b->SetLayer(eng::Layers::NameToLayer(StaticData::Enemy));
    b->transform().SetPosition(at);
    b->AddComponent<eng::BoxCollider2D>()->SetSize({size, size});
    auto* t = b->AddComponent<TestBlock>();
    t->blood = blood;
    return t;
  }

  std::unique_ptr<eng::Scene> scene;
  PlayField* game = nullptr;
  weapon_view::Pointer pointer;
  std::vector<std::string> events;
  std::vector<std::string> texts;
  float barSum = -1, barCur = -1;
  int bulletsWhenGunsightShown = -1;
  int logSink = 0;
};

}  // namespace wtest
