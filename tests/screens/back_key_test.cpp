// The back key (Esc) on every screen that has a way out, through the window's back handlers: it
// presses the screen's close, continue or "no thanks"; during a level it pauses; on the home view it
// asks whether to quit. The pause panel leads back to the level, home or the settings, by real taps.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/time.h"
#include "screens/dialogs.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "screens/chest_screens.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

class BackKeyTest : public GameSceneTest {
 protected:
  static constexpr const char* kGear = "Canvas/UI_Gold/Bar/m_Setting_Btn";
  static constexpr const char* kPanel = "Canvas/UI_Gold/m_Setting_UI_Obj";
  ResultScreen* WinToGoldGroup() {
    ToHome();
    Stage().gold = "30";
    PlayLinks::Get().ShowWin();
    auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
    for (int i = 0; i < 60 * 30 && !r->m_DrawAward_Btn->activeInHierarchy(); ++i) Frames(1);
    return r;
  }
};

TEST_F(BackKeyTest, TheGearAndTheBackKeyBothCloseTheSettingsPanel) {
  struct Case {
    const char* name;
    bool playing, byGear;
  };
  std::vector<Case> cases = {
      {"gear on the home view", false, true},
      {"back key on the home view", false, false},
      {"gear during a level", true, true},
      {"back key during a level", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.playing)
      StartPlay();
    else
      ToHome();
    Tap(kGear);
    ASSERT_TRUE(Shown(kPanel)) << "the gear opens the panel";
    if (c.byGear)
      Tap(kGear);
    else
      EXPECT_TRUE(Back());
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_FALSE(Screen<WalletBar>(ScreenId::UI_Gold)->isSetting);
    EXPECT_FALSE(Screen<MainScreen>(ScreenId::UI_Main)->isPaused) << "closing the settings is all the key did";
  }
}

TEST_F(BackKeyTest, OnTheHomeViewTheKeyAsksWhetherToQuitAndClosesTheQuestionAgain) {
  ToHome();
  ASSERT_TRUE(MainScreen::kCanQuit);
  EXPECT_TRUE(Back());
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Quit_Obj")) << "the quit prompt";
  EXPECT_TRUE(Back()) << "the key again closes it";
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Quit_Obj"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"));
}

TEST_F(BackKeyTest, DuringALevelTheKeyPausesAndResumes) {
  StartPlay();
  MainScreen* m = Screen<MainScreen>(ScreenId::UI_Main);
  ASSERT_TRUE(Back());
  EXPECT_TRUE(m->isPaused);
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Pause_Obj"));
  EXPECT_EQ(eng::Time::timeScale(), 0.f) << "the level stands still under the panel";
  double t = eng::Time::time();
  Frames(30);
  EXPECT_EQ(eng::Time::time(), t);
  ASSERT_TRUE(Back());
  EXPECT_FALSE(m->isPaused);
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Pause_Obj"));
  EXPECT_EQ(eng::Time::timeScale(), 1.f);

  // The HUD's pause button and the panel's resume button, tapped.
  Tap("Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn");
  EXPECT_TRUE(m->isPaused);
  Tap("Canvas/UI_Main/m_Pause_Obj/Card/m_Resume_Btn");
  EXPECT_FALSE(m->isPaused);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST_F(BackKeyTest, ThePausePanelOpensTheSettingsAndTheKeyClosesThemFirst) {
  StartPlay();
  Tap("Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn");
  Tap("Canvas/UI_Main/m_Pause_Obj/Card/m_PauseSetting_Btn");
  ASSERT_TRUE(Shown(kPanel));
  EXPECT_TRUE(Back());
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Screen<MainScreen>(ScreenId::UI_Main)->isPaused) << "the pause panel is still there";
  EXPECT_TRUE(Back());
  EXPECT_FALSE(Screen<MainScreen>(ScreenId::UI_Main)->isPaused);
}

TEST_F(BackKeyTest, HomeFromThePauseKeepsTheStoredLevelAndShowsTheAlbumAgain) {
  UserData::SetRecentLevel(3);
  StartPlay();
  ClearLevelPart(20);
  Run(0.5);
  int gold = std::stoi(UserData::GetGold());
  Tap("Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn");
  Tap("Canvas/UI_Main/m_Pause_Obj/Card/m_Home_Btn");
  Frames(2);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Handbook_Btn_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Achieve_Btn_Obj"));
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Play_UI_Obj"));
  EXPECT_EQ(UserData::GetRecentLevel(), 3) << "the level is not lost by going home";
  EXPECT_EQ(std::stoi(UserData::GetGold()), gold) << "the level's takings are paid by winning it only";
  EXPECT_TRUE(Back()) << "home: the key asks whether to quit";
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Quit_Obj"));
  EXPECT_TRUE(Back());
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Quit_Obj"));

  // The album is reachable again, and the next start plays level 3 from a full picture.
  Tap("Canvas/UI_Main/m_Handbook_Btn_Obj");
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook);
  EXPECT_TRUE(Back());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  Run(0.3);
  Tap("Canvas/UI_Main/m_StartGame_Btn_Obj");
  Run(0.8);
  EXPECT_EQ(Game()->m_level_ID, 3);
  EXPECT_EQ(Game()->LiveBlockCount(), Stage().blocks);
  EXPECT_EQ(Stage().fallNums, 0);
}

TEST_F(BackKeyTest, TheResultScreenGoesOnByItsPlainButtons) {
  ResultScreen* r = WinToGoldGroup();
  ASSERT_TRUE(r->m_DrawAward_Btn->activeInHierarchy());
  std::string before = UserData::GetGold();
  ASSERT_TRUE(Back()) << "collect";
  Run(1.5);
  EXPECT_NE(UserData::GetGold(), before) << "the plain gold was collected";
  // Whatever comes next (the next button, or the next level at once), the key leads on and the
  // result screen closes.
  for (int i = 0; i < 5 && r->gameObject()->activeSelf(); ++i) {
    Back();
    Run(1.0);
  }
  EXPECT_FALSE(r->gameObject()->activeSelf());
}

TEST_F(BackKeyTest, TheChestScreensLeaveByTheirReturnButtons) {
  // Key chests: three keys open three chests; the way out shows 2 s after the keys ran out.
  ToHome();
  UserData::SetKey(3);
  Stage().gold = "30";
  PlayLinks::Get().ShowWin();
  auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
  for (int i = 0; i < 60 * 30 && !r->m_DrawAward_Btn->activeInHierarchy(); ++i) Frames(1);
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  Run(1.0);
  Frames(1);
  auto* g = Screen<KeyChestScreen>(ScreenId::UI_OpenGift);
  ASSERT_TRUE(g && g->gameObject()->activeSelf());
  for (int i : {0, 1, 2}) {
    Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_" + std::to_string(i));
    if (Shown("Canvas/UI_Gain")) {
      Run(1.6);
      EXPECT_TRUE(Back()) << "the gain dialog's return";
    }
  }
  Run(2.1);
  ASSERT_TRUE(g->m_Return_Btn->activeInHierarchy());
  EXPECT_TRUE(Back());
  EXPECT_FALSE(g->gameObject()->activeSelf());

  // Challenge chests, from the challenge-over dialog (its skip is the key's too).
  TearDown();
  SetUp();
  ToHome();
  PlayLinks::Get().OpenRelive();
  Frames(1);
  ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Relive);
  EXPECT_TRUE(Back());
  Frames(1);
  auto* g2 = Screen<ChallengeChestScreen>(ScreenId::UI_OpenGift_2);
  ASSERT_TRUE(g2 && g2->gameObject()->activeSelf());
  EXPECT_TRUE(Back());
  EXPECT_FALSE(g2->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Result);
}

TEST_F(BackKeyTest, TheNotEnoughGoldPromptClosesAtOnce) {
  ToHome();
  UserData::SetGold("0");
  EXPECT_FALSE(WalletBar::SubGold("500", "GoldLotto"));
  ASSERT_TRUE(Shown("Canvas/UI_Prompt"));
  EXPECT_TRUE(Back());
  EXPECT_FALSE(Shown("Canvas/UI_Prompt"));
}

}  // namespace
}  // namespace stest
