// The play field as the main screen creates it: levels built from the shipped maps, blocks broken by
// projectiles, judgement and its timings, the challenge clock, gold and keys.
#include <gtest/gtest.h>

#include "config/game_config.h"
#include "content/play_field.h"
#include "game/obj_pool.h"
#include "game/play_links.h"
#include "game/block.h"
#include "game/play_field.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween.h"
#include "progress/user_data.h"
#include "weapons/bullet.h"

using eng::GameObject;

namespace {

class PlayFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::Close();
    eng::Prefs::DeleteAll();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    eng::Time::Reset();
    eng::Random::Seed(11);
    eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
    PlayLinks::Get() = PlayLinks{};
    PlayLinks::Get().ShowWin = [this] { winAt = eng::Time::time(); };
    PlayLinks::Get().OpenRelive = [this] { reliveAt = eng::Time::time(); };
    PlayLinks::Get().IsMainScreenTop = [this] { return mainOnTop; };
    scene = std::make_unique<eng::Scene>();
    scene->AddFrameHook([](float dt) { eng::Tweens::Update(dt); });
    content::RegisterPlayFieldTemplates();
    GameObject* cfg = GameObject::Create("ZK_Config");
    cfg->AddComponent<GameConfig>();
    ASSERT_TRUE(GameConfig::IsLoadedDone());
    GameObject::Instantiate(scene->LoadTemplate(content::kPools));
  }
  void TearDown() override {
    eng::Tweens::KillAll();
    scene.reset();
    PlayLinks::Get() = PlayLinks{};
    eng::WallClock::UseSystemClock();
  }
  // The main screen's order: create (creation step, enable step), then Init.
  PlayField* StartField() {
    GameObject* g = GameObject::Instantiate(scene->LoadTemplate(content::kGameController));
    g->SetActive(true);
    PlayField* game = g->GetComponent<PlayField>();
    game->Init();
    return game;
  }
  void Run(double seconds) {
    double until = eng::Time::time() + seconds;
    while (eng::Time::time() + 1e-6 < until) scene->Frame(1.f / 60);
  }
  std::vector<Block*> Live(PlayField* g) {
    std::vector<Block*> out;
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i)
      if (auto* e = g->m_Enemy_Tra->GetChild(i)->GetComponent<Block>()) out.push_back(e);
    return out;
  }
  StageCache& Stage() { return GameConfig::Instance->stageCache; }

  std::unique_ptr<eng::Scene> scene;
  double winAt = -1, reliveAt = -1;
  bool mainOnTop = true;
};

TEST_F(PlayFieldTest, FirstLevelIsBuiltFromMapZeroBrokenAndWon) {
  PlayField* g = StartField();
  EXPECT_EQ(g->m_level_ID, 1);
  Run(0.05);
  EXPECT_TRUE(Live(g).empty()) << "the blocks appear 0.1 s after Init";
  Run(0.1);
  auto blocks = Live(g);
  ASSERT_GT(blocks.size(), 50u);
  EXPECT_EQ(UserData::GetRecentMap(), 0);
  EXPECT_EQ(Stage().blocks, static_cast<int>(blocks.size()));
  int keys = 0;
  for (auto* b : blocks) keys += b->isHasKey;
  EXPECT_EQ(keys, 1) << "level 1 always holds exactly one key";
  for (auto* b : blocks) EXPECT_NEAR(b->transform().position().y, 1.8f, 12 * 0.15f + 0.01f);

  double breakAt = eng::Time::time();
  for (auto* b : blocks) b->OnSubBlood(WeaponType::Firearm, b->blood, nullptr);
  EXPECT_EQ(Stage().fallNums, static_cast<int>(blocks.size()));
  EXPECT_EQ(g->LiveBlockCount(), 0);
  // One gold piece per block but the key's, at the level's gold per block, paid at the break.
  const LevelData* level = ConfigTables::GetLevelData(0, 1);
  double perBlock = std::stod(level->fallGoldValue.empty() ? "10" : level->fallGoldValue);
  EXPECT_EQ(Stage().gold, std::to_string(static_cast<int>(perBlock * (blocks.size() - 1))));

  Run(3.4);
  EXPECT_LT(winAt, 0) << "the result screen waits for the whole win sequence";
  EXPECT_TRUE(g->isSuccess);
  EXPECT_EQ(UserData::GetKey(), StaticData::startKey) << "the key is still flying";
  Run(0.2);
  EXPECT_NEAR(winAt - breakAt, 3.5, 0.02) << "0.5 + 1 + 0.5 + 0.5 + 1 s after the last break";
  EXPECT_TRUE(UserData::IsUnlockedMap(0, 0));
  Run(0.5);
  EXPECT_EQ(UserData::GetKey(), StaticData::startKey + 1) << "the key arrives 4 s after its block broke";
}

TEST_F(PlayFieldTest, ProjectilesSpendTheirBudgetOnBlocks) {
  PlayField* g = StartField();
  Run(0.2);
  auto blocks = Live(g);
  ASSERT_FALSE(blocks.empty());
  // A trigger projectile of attack 5 fired up through the picture breaks five blocks of 1 and ends.
  GameObject* shot = GameObject::Create("Shot", g->m_Buttle_Tra.get());
  shot->transform().SetPosition({blocks[blocks.size() / 2]->transform().position().x, -2, 0});
  auto* rb = shot->AddComponent<eng::Rigidbody2D>();
  rb->SetGravityScale(0);
  shot->AddComponent<eng::CircleCollider2D>()->SetRadius(0.03f);
  auto* b = shot->AddComponent<Bullet>();
  b->Init(WeaponType::Firearm, 5, 20, ShapeStyle::Circle, false);
  Run(0.02);
  rb->SetVelocity({0, 20});
  Run(0.5);
  EXPECT_EQ(Stage().fallNums, 5);
  EXPECT_EQ(b->attack, 0) << "each block took its hit points off the budget";
}

TEST_F(PlayFieldTest, AJudgementSeesBlocksLeftAndPlayGoesOn) {
  PlayField* g = StartField();
  Run(0.2);
  auto blocks = Live(g);
  blocks[0]->OnSubBlood(WeaponType::Firearm, 1, nullptr);
  EXPECT_TRUE(g->isJudge);
  blocks[1]->OnSubBlood(WeaponType::Firearm, 1, nullptr);  // dropped: a judgement is under way
  Run(0.6);
  EXPECT_FALSE(g->isJudge);
  EXPECT_EQ(g->gameState, 0);
  EXPECT_FALSE(g->isSuccess);
}

TEST_F(PlayFieldTest, ABlackHoleCaptureKeepsTheLevelOpen) {
  PlayField* g = StartField();
  Run(0.2);
  auto blocks = Live(g);
  for (size_t i = 1; i < blocks.size(); ++i) blocks[i]->OnSubBlood(WeaponType::Firearm, 1, nullptr);
  GameObject* hole = GameObject::Create("Hole");
  hole->transform().SetPosition({0, 1.8f, 0});
  blocks[0]->OnSubBlood(WeaponType::BlackHole, 1, hole);
  EXPECT_TRUE(blocks[0]->isBlackHoleAnim);
  Run(0.7);
  EXPECT_FALSE(g->isSuccess) << "the captured block is still in play";
  EXPECT_EQ(g->gameState, 0);
  Run(1.0);  // the copy reaches the hole within 1.25 s and the block breaks; judged 0.5 s later
  EXPECT_TRUE(blocks[0]->isDie);
  Run(3.0);
  EXPECT_GT(winAt, 0);
}

TEST_F(PlayFieldTest, ChallengeClockWaitsForStartAndTheMainScreen) {
  UserData::SetRecentLevel(4);
  PlayField* g = StartField();
  g->OnNextGame();  // level 4 → 5, a challenge
  EXPECT_EQ(UserData::GetRecentLevel(), 5);
  EXPECT_EQ(UserData::GetRecentMode(), 2);
  EXPECT_FLOAT_EQ(g->weaponIntervalVar, 0.5f);
  Run(1);
  EXPECT_FLOAT_EQ(g->challengeTime, 30) << "not before the start button";
  g->OnClick_StartChallengeGame_Btn();
  Run(1);
  EXPECT_NEAR(g->challengeTime, 29, 0.02);
  mainOnTop = false;
  Run(2);
  EXPECT_NEAR(g->challengeTime, 29, 0.02) << "stands still under another screen";
  mainOnTop = true;
  // A cleared picture is replaced after the 0.1 s judgement.
  for (auto* b : Live(g)) b->OnSubBlood(WeaponType::Firearm, b->blood, nullptr);
  int first = Stage().blocks;
  Run(0.15);
  EXPECT_GT(g->LiveBlockCount(), 0);
  EXPECT_GT(Stage().blocks, first) << "blocks count across the pictures";
  Run(28.7);
  EXPECT_FALSE(g->isSuccess);
  Run(0.8);  // the clock runs out, 0.1 s of judgement, 0.5 s of close-out
  EXPECT_TRUE(g->isSuccess);
  EXPECT_GT(reliveAt, 0) << "time-up leads to the challenge-over dialog";
  g->OnNextGame();
  EXPECT_EQ(UserData::GetRecentLevel(), 6);
  EXPECT_EQ(UserData::GetRecentMode(), 1);
}

// Blocks that break once the challenge clock has run out (a shot still in flight, a block still on
// its way into a black hole) change nothing: one challenge-over dialog, one "ChallengeWin", and the
// level's count (its gold) as it stood at time-up.
TEST_F(PlayFieldTest, BlocksBrokenAfterTimeUpChangeNothing) {
  enum class Late { Shot, BlackHole };
  for (Late late : {Late::Shot, Late::BlackHole}) {
    SCOPED_TRACE(late == Late::Shot ? "a shot in flight" : "a black-hole capture");
    int dialogs = 0, challengeWins = 0;
    PlayLinks::Get().OpenRelive = [&] { ++dialogs; };
    PlayLinks::Get().OnStatistic_ChallengeGame_ChallengeWin = [&] { ++challengeWins; };
    UserData::SetRecentLevel(4);
    PlayField* g = PlayField::instance ? PlayField::instance : StartField();
    g->OnNextGame();  // level 5, a challenge
    ASSERT_TRUE(g->IsChallenge());
    Run(0.2);
    std::vector<Block*> blocks = Live(g);
    ASSERT_GT(blocks.size(), 20u);
    // Broken blocks fall and are freed: count them through references that empty when they go.
    const std::vector<eng::Ref<Block>> watched(blocks.begin(), blocks.end());
    g->OnClick_StartChallengeGame_Btn();
    while (g->challengeTime > 0.15f) scene->Frame(1.f / 60);
    GameObject* hole = GameObject::Create("Hole");
    hole->transform().SetPosition({0, 1.8f, 0});
    if (late == Late::BlackHole) blocks[0]->OnSubBlood(WeaponType::BlackHole, blocks[0]->blood, hole);
    Run(0.8);  // the clock runs out, 0.1 s of judgement, 0.5 s of close-out
    ASSERT_TRUE(g->isSuccess);
    ASSERT_EQ(dialogs, 1);
    ASSERT_EQ(challengeWins, 1);
    const int fallen = Stage().fallNums;
    if (late == Late::Shot) {
      // A trigger flying up through the picture.
      GameObject* shot = GameObject::Create("Shot", g->m_Buttle_Tra.get());
      shot->transform().SetPosition({blocks[blocks.size() / 2]->transform().position().x, -2, 0});
      auto* rb = shot->AddComponent<eng::Rigidbody2D>();
      rb->SetGravityScale(0);
      shot->AddComponent<eng::CircleCollider2D>()->SetRadius(0.05f);
      shot->AddComponent<Bullet>()->Init(WeaponType::Firearm, 8, 20, ShapeStyle::Circle, false);
      Run(0.02);
      rb->SetVelocity({0, 20});
    }
    Run(3);
    int broken = 0;
    for (const auto& e : watched) broken += !e || e->isDie;
    ASSERT_GT(broken, 0) << "a block broke after time-up";
    EXPECT_EQ(dialogs, 1) << "one challenge-over dialog";
    EXPECT_EQ(challengeWins, 1) << "one \"ChallengeWin\"";
    EXPECT_EQ(Stage().fallNums, fallen) << "late breaks do not count towards the challenge's gold";
    GameObject::Destroy(hole);
    // The next level is judged afresh.
    g->OnNextGame();
    EXPECT_FALSE(g->isJudged);
  }
}

TEST_F(PlayFieldTest, AChallengeLevelIsNeverResumed) {
  UserData::SetRecentLevel(10);
  UserData::SetRecentMode(2);
  PlayField* g = StartField();
  EXPECT_EQ(g->m_level_ID, 11);
  EXPECT_EQ(g->m_mode_ID, 1);
}

}  // namespace

// A built level as the player sees it: the picture drawn by the world camera at play size.
#include <SDL_image.h>

#include "../presentation/presentation_util.h"
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/renderer2d.h"
#include "platform/render/world_text.h"

namespace {

std::string ShotPath(const std::string& name) {
  if (const char* d = std::getenv("PIXELSHOT_SHOT_DIR")) return std::string(d) + "/" + name;
  return ::testing::TempDir() + "/" + name;
}

TEST_F(PlayFieldTest, BuiltLevelIsDrawnBlockByBlock) {
  if (!ptest::PresentationTest::OpenWindow()) GTEST_SKIP() << "no offscreen window";
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform().SetPosition(StaticData::cameraPos_Init);
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->orthographicSize = StaticData::cameraSize_Game;
  PlayField* g = StartField();
  Run(0.2);
  // The relive badge and a weapon's remaining time, drawn as world texts.
  GameObject* badge = GameObject::Instantiate(g->timeAdd_Tmpl.get(), eng::Vec3{0, -1.2f, 0}, eng::Vec3{}, nullptr);
  PlayLinks::Get().SetText(badge->GetChild(2), "00:20");
  GameObject* useTime =
      GameObject::Instantiate(g->weaponUseTime_Tmpl.get(), eng::Vec3{0, -3.9f, 0}, eng::Vec3{}, nullptr);
  PlayLinks::Get().SetText(useTime, "00:04:59");
  std::string file = ::testing::TempDir() + "/play_field_level1.png";
  if (const char* d = std::getenv("PIXELSHOT_SHOT_DIR")) file = std::string(d) + "/play_field_level1.png";
  ASSERT_TRUE(eng::FrameRenderer::Screenshot(file));
  SDL_Surface* raw = IMG_Load(file.c_str());
  ASSERT_NE(raw, nullptr);
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  // Every block's centre shows its own colour (the bevel only shades the edges).
  int checked = 0, matched = 0;
  auto blocks = Live(g);
  for (size_t i = 0; i < blocks.size(); i += 7) {
    eng::Vec3 sp = cam->WorldToScreenPoint(blocks[i]->transform().position());
    int x = static_cast<int>(sp.x), y = s->h - 1 - static_cast<int>(sp.y);
    auto* px = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    eng::Color c = blocks[i]->endColor;
    ++checked;
    matched += std::abs(px[0] - c.r * 255) < 40 && std::abs(px[1] - c.g * 255) < 40 && std::abs(px[2] - c.b * 255) < 40;
  }
  SDL_FreeSurface(s);
  EXPECT_GT(checked, 10);
  EXPECT_GE(matched, checked * 9 / 10) << "block centres carry their pixel's colour";
}

}  // namespace

namespace {

// The win sequence as the player sees it: 1.5 s after the last break the banner shows at its start,
// 0.5 s later it slides to its place in 0.5 s, then the prompt follows; 1 s later both go and the
// result opens. Both carry pictures and texts; where an offscreen window opens, they are drawn.
TEST_F(PlayFieldTest, TheWinBannerSlidesInAndThePromptFollows) {
  const bool draw = ptest::PresentationTest::OpenWindow();
  if (draw) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition(StaticData::cameraPos_GameWin);
    camObj->AddComponent<eng::Camera>()->orthographicSize = StaticData::cameraSize_GameWin;
  }
  PlayField* g = StartField();
  Run(0.2);
  GameObject* banner = g->m_Win_Img_Obj.get();
  GameObject* prompt = g->m_WinPrompt_Obj.get();
  ASSERT_TRUE(banner && prompt);
  auto shown = [](GameObject* o) {
    std::vector<eng::SpriteRenderer*> pictures;
    o->GetComponentsInChildren<eng::SpriteRenderer>(pictures);
    int n = 0;
    for (auto* r : pictures) n += r->sprite && r->isActiveAndEnabled();
    return n;
  };
  auto text = [](GameObject* o) {
    auto* t = o->GetComponentInChildren<eng::WorldText>();
    return t && t->isActiveAndEnabled() ? t->text : std::string();
  };
  for (auto* b : Live(g)) b->OnSubBlood(WeaponType::Firearm, b->blood, nullptr);
  Run(1.45);
  EXPECT_FALSE(banner->activeInHierarchy());
  Run(0.1);
  ASSERT_TRUE(banner->activeInHierarchy()) << "1.5 s after the last break";
  EXPECT_GE(shown(banner), 3) << "the ribbon's pieces";
  EXPECT_EQ(text(banner), Texts::GetTxt("txt_win"));
  EXPECT_FALSE(text(banner).empty());
  EXPECT_EQ(banner->transform().localPosition(), g->winImg_StartPos);
  EXPECT_FALSE(prompt->activeInHierarchy());
  if (draw) {
    EXPECT_TRUE(eng::FrameRenderer::Screenshot(ShotPath("win_banner_in.png")));
  }
  Run(0.7);  // 0.2 s into the slide
  const float y = banner->transform().localPosition().y;
  EXPECT_LT(y, g->winImg_StartPos.y - 0.05f);
  EXPECT_GT(y, g->winImg_EndPos.y + 0.05f) << "on its way";
  EXPECT_FALSE(prompt->activeInHierarchy());
  Run(0.35);
  EXPECT_NEAR(banner->transform().localPosition().y, g->winImg_EndPos.y, 1e-3);
  ASSERT_TRUE(prompt->activeInHierarchy()) << "0.5 s after the slide began";
  EXPECT_EQ(text(prompt), Texts::GetTxt("txt_win_prompt"));
  EXPECT_FALSE(text(prompt).empty());
  EXPECT_LT(prompt->transform().position().y, banner->transform().position().y - 0.5f) << "under the banner";
  Run(0.3);
  if (draw) {
    EXPECT_TRUE(eng::FrameRenderer::Screenshot(ShotPath("win_banner_and_prompt.png")));
  }
  EXPECT_LT(winAt, 0);
  Run(0.8);
  EXPECT_GT(winAt, 0);
  EXPECT_FALSE(banner->activeInHierarchy());
  EXPECT_FALSE(prompt->activeInHierarchy());
}

// A block of `blood` hit points touched by projectiles of the given attacks, in order.
TEST_F(PlayFieldTest, HitRuleAndDamage) {
  struct Case {
    const char* what;
    int blood;
    std::vector<int> attacks;
    bool compute;
    bool breaks;
    std::vector<int> attackLeft;  // each projectile's budget after its touch
  };
  std::vector<Case> cases = {
      {"one hit of enough", 1, {5}, true, true, {4}},
      {"three hits of one on three hit points", 3, {1, 1, 1}, true, true, {0, 0, 0}},
      {"two hits are not enough", 3, {1, 1}, true, false, {0, 0}},
      {"a projectile that does not count passes", 1, {5}, false, false, {5}},
  };
  PlayField* g = StartField();
  Run(0.2);
  auto blocks = Live(g);
  ASSERT_GE(blocks.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    Block* e = blocks[i];
    e->blood = c.blood;
    for (size_t k = 0; k < c.attacks.size(); ++k) {
      GameObject* shot = GameObject::Create("Shot", g->m_Buttle_Tra.get());
      auto* b = shot->AddComponent<Bullet>();
      b->Init(WeaponType::Firearm, c.attacks[k], 0, ShapeStyle::None, false);
      b->SetIsCompute(c.compute);
      e->OnTriggerEnter2D(nullptr);  // nothing touched: ignored
      // The touch as the physics delivers it: the projectile's collider entering the block.
      auto* col = shot->AddComponent<eng::CircleCollider2D>();
      e->OnTriggerEnter2D(col);
      EXPECT_EQ(b->attack, c.attackLeft[k]) << c.what << ", touch " << k;
    }
    EXPECT_EQ(e->isDie, c.breaks) << c.what;
  }
  // A second hit on a broken block is ignored.
  GameObject* late = GameObject::Create("Late", g->m_Buttle_Tra.get());
  auto* lb = late->AddComponent<Bullet>();
  lb->Init(WeaponType::Firearm, 9, 0, ShapeStyle::None, false);
  blocks[0]->OnTriggerEnter2D(late->AddComponent<eng::CircleCollider2D>());
  EXPECT_EQ(lb->attack, 9);
}

TEST_F(PlayFieldTest, FewBlocksLeftPulseOncePerPicture) {
  PlayField* g = StartField();
  Run(0.2);
  auto blocks = Live(g);
  for (size_t i = 0; i + 11 < blocks.size(); ++i) blocks[i]->OnSubBlood(WeaponType::Firearm, 1, nullptr);
  Run(0.02);
  auto left = Live(g);
  ASSERT_EQ(left.size(), 11u);
  for (auto* b : left) EXPECT_FALSE(b->gameObject()->GetChild(0)->activeSelf());
  left[0]->OnSubBlood(WeaponType::Firearm, 1, nullptr);
  Run(0.02);
  int pulsing = 0;
  for (auto* b : Live(g)) pulsing += b->gameObject()->GetChild(0)->activeSelf();
  EXPECT_EQ(pulsing, 10) << "at ten blocks left every block pulses";
  EXPECT_FALSE(g->isPromptEnemy);
}

}  // namespace
