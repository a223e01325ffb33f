// The screen manager's contract on a table of plain screens: opening and reopening, the current
// screen and where each screen returns to, identifiers outside the table, the wallet page, the
// selection vibration, the back key, and the start-up sequence.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_manager.h"

namespace stest {
namespace {

// Runs the screen manager's static calls against a table of stub screens that count what is done
// to them. The fixture fills the table with one closed stub per identifier, so a test opens and
// closes through UIManager and reads the effect from the counters, the active flags, the sibling
// order and CurUIID. Vibrations go into a vector instead of to the device. The manager, the user
// data and the links are reached process-wide, so state is reset before and after each test. Only
// the start-up test runs frames; the others see the result of their calls at once.
class CountingScreen : public UIParent, public IWalletPage {
  ENG_COMPONENT(CountingScreen)
 public:
  // openedWith starts at -1 so that a code of 0, which the relive screen gets, can be told from no
  // code at all.
  int opened = 0, closed = 0, walletInits = 0, openedWith = -1;
  bool handlesBack = false;
  void OpenPanel() override {
    ++opened;
    UIParent::OpenPanel();
  }
  void ClosePanel() override {
    ++closed;
    UIParent::ClosePanel();
  }
  // Every stub is also a wallet page, so whichever one a test puts in another screen's goldpage
  // can count its refreshes.
  void Init() override { ++walletInits; }
  void OnOpenedWith(int code) override { openedWith = code; }
  // Returning false lets the key pass. With handlesBack set the stub closes itself through the
  // manager, so the current screen is worked out again as in any other close.
  bool OnBack() override {
    if (!handlesBack) return false;
    UIManager::CloseUI(gameObject());
    return true;
  }
};

class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProcessState();
    HapticsPort::Install(std::make_unique<RecordHaptics>(&vibrations));
    scene = std::make_unique<eng::Scene>();
    canvas = eng::Canvas::Create("Canvas")->gameObject();
    // Slot i must hold the screen whose identifier is i, because both S() and the manager's table
    // are indexed by the identifier's value. The objects are made inactive so that every screen
    // starts closed.
    for (int i = 0; i < UIManager::kScreenCount; ++i) {
      GameObject* o = eng::CreateUIObject(ScreenIdName(static_cast<ScreenId>(i)), canvas);
      o->SetActive(false);
      screens.push_back(o->AddComponent<CountingScreen>());
    }
    manager = canvas->AddComponent<UIManager>();
    for (int i = 0; i < UIManager::kScreenCount; ++i) manager->Uis[i] = screens[i]->gameObject();
  }
  void TearDown() override {
    scene.reset();
    ResetProcessState();
    // The recorder holds a pointer to this fixture's vibrations vector, so it has to be
    // uninstalled before the fixture is destroyed.
    HapticsPort::Install(nullptr);
  }
  CountingScreen* S(ScreenId id) { return screens[static_cast<int>(id)]; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
  }

  std::unique_ptr<eng::Scene> scene;
  GameObject* canvas = nullptr;
  UIManager* manager = nullptr;
  std::vector<CountingScreen*> screens;
  std::vector<ShakeKind> vibrations;
};

TEST_F(UIManagerTest, OpeningRecordsTheScreenAndRaisesIt) {
  GameObject* o = UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
  ASSERT_EQ(o, S(ScreenId::UI_Result)->gameObject());
  EXPECT_TRUE(o->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Result);
  EXPECT_EQ(S(ScreenId::UI_Result)->GetUiId(), ScreenId::UI_Result);
  EXPECT_EQ(S(ScreenId::UI_Result)->GetFromUiId(), ScreenId::UI_None);
  // Later siblings are drawn over earlier ones, so the last index means the screen lies on top.
  EXPECT_EQ(o->GetSiblingIndex(), canvas->childCount() - 1);
  EXPECT_EQ(S(ScreenId::UI_Result)->opened, 1);
  EXPECT_EQ(S(ScreenId::UI_Result)->closed, 0);

  // Reopening an open screen closes it first, opens it again and raises it above the others.
  UIManager::OpenUI(ScreenId::UI_Gain, ScreenId::UI_Result);
  UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_Main);
  EXPECT_EQ(S(ScreenId::UI_Result)->closed, 1);
  EXPECT_EQ(S(ScreenId::UI_Result)->opened, 2);
  EXPECT_EQ(o->GetSiblingIndex(), canvas->childCount() - 1);
  EXPECT_EQ(S(ScreenId::UI_Result)->GetFromUiId(), ScreenId::UI_Main) << "the from-screen is rewritten each time";
}

TEST_F(UIManagerTest, TheWalletBarNeverBecomesTheCurrentScreen) {
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  ASSERT_NE(UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None), nullptr);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Rate);
  // Naming the wallet bar directly is ignored as well, so the rule holds for SetCurUIID and not
  // just for OpenUI.
  UIManager::SetCurUIID(ScreenId::UI_Gold);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Rate);
  UIManager::CloseUIByID(ScreenId::UI_Gold);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Rate)
      << "closing a screen opened from no screen returns to the top one open";
  UIManager::CloseUIByID(ScreenId::UI_Rate);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main) << "and with none open, to the main one";
}

// Walks the choice made on closing: the recorded from-screen if it is still open, else the top
// open screen, else UI_Main. The open screens go from Arsenal, Result, Gain to Arsenal, Gain, then
// Arsenal, Gain, Prompt, then Arsenal, Prompt, then Arsenal, then none.
TEST_F(UIManagerTest, ClosingReturnsToTheRecordedScreenWhileItIsOpenElseToTheTopOne) {
  UIManager::OpenUI(ScreenId::UI_Arsenal, ScreenId::UI_None);
  UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
  UIManager::OpenUI(ScreenId::UI_Gain, ScreenId::UI_Result);
  UIManager::CloseUIByID(ScreenId::UI_Result);  // the result screen goes away in between
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Gain) << "the top screen still open";
  UIManager::OpenUI(ScreenId::UI_Prompt, ScreenId::UI_Arsenal);
  UIManager::CloseUIByID(ScreenId::UI_Gain);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Prompt)
      << "the result screen it came from has closed: giving it back would leave no screen taking input";
  EXPECT_FALSE(S(ScreenId::UI_Result)->gameObject()->activeSelf()) << "nothing is reopened";
  UIManager::CloseUIByID(ScreenId::UI_Prompt);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Arsenal) << "recorded and still open";
  UIManager::CloseUIByID(ScreenId::UI_Arsenal);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
}

TEST_F(UIManagerTest, IdentifiersOutsideTheTableAndEmptyEntriesOpenNothing) {
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  // Opening UI_Rate has already vibrated once; clearing the record leaves the final check to count
  // the refused openings alone.
  vibrations.clear();
  for (int id : {-1, 18, 19, 1000}) {
    EXPECT_EQ(UIManager::OpenUI(static_cast<ScreenId>(id), ScreenId::UI_None), nullptr) << id;
    EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Rate) << id;
  }
  // Empties the slot while the screen object itself lives on. A valid identifier with nothing
  // behind it must be refused like one outside the table: null returned and the current screen
  // kept.
  manager->Uis[static_cast<int>(ScreenId::UI_Arsenal)].Reset();
  EXPECT_EQ(UIManager::OpenUI(ScreenId::UI_Arsenal, ScreenId::UI_None), nullptr);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Rate);
  EXPECT_TRUE(vibrations.empty()) << "nothing opened, nothing felt";
  EXPECT_EQ(UIManager::GetUi(ScreenId::UI_Arsenal), nullptr);
}

TEST_F(UIManagerTest, ClosingAnObjectThatIsNoScreenIsLoggedAndChangesNothing) {
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  GameObject* stray = eng::CreateUIObject("Stray", canvas);
  // The capture has to be in place before the call, since the log line is how the manager reports
  // an object that carries no screen.
  eng::LogCapture log;
  UIManager::CloseUI(stray);
  EXPECT_TRUE(log.Contains("关闭的界面的名称:Stray"));
  EXPECT_TRUE(stray->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Rate);
}

TEST_F(UIManagerTest, AScreenWithAWalletPageShowsItOnOpeningAndLeavesItOnClosing) {
  GameObject* wallet = S(ScreenId::UI_Gold)->gameObject();
  // The wallet page is set per screen: UI_Result gets one here and UI_Rate does not, which is why
  // the refresh count is still 1 at the end.
  S(ScreenId::UI_Result)->goldpage = wallet;
  UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
  EXPECT_TRUE(wallet->activeSelf());
  EXPECT_EQ(S(ScreenId::UI_Gold)->walletInits, 1);
  UIManager::CloseUIByID(ScreenId::UI_Result);
  EXPECT_TRUE(wallet->activeSelf()) << "closing never hides the wallet bar";
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  EXPECT_EQ(S(ScreenId::UI_Gold)->walletInits, 1) << "a screen without a wallet page leaves it alone";
}

TEST_F(UIManagerTest, EveryOpeningGivesOneSelectionVibrationWhenVibrationIsOn) {
  UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
  UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
  UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
  UIManager::CloseUIByID(ScreenId::UI_Result);
  // UI_Result opened twice and the wallet bar once make three. Neither the close inside the
  // reopening nor the explicit one adds a vibration.
  ASSERT_EQ(vibrations.size(), 3u);
  for (ShakeKind k : vibrations) EXPECT_EQ(k, ShakeKind::Selection);
  UserData::CloseShake();
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  EXPECT_EQ(vibrations.size(), 3u);
}

TEST_F(UIManagerTest, CloseAllClosesEveryScreenAndGivesTheMainScreenBack) {
  UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
  UIManager::OpenUI(ScreenId::UI_Gain, ScreenId::UI_Result);
  // A from-screen recorded on a screen that was never opened must not steer the outcome:
  // CloseAllUI still ends on UI_Main, not on UI_Arsenal.
  S(ScreenId::UI_NewGuide)->SetFromUiId(ScreenId::UI_Arsenal);
  UIManager::CloseAllUI();
  for (auto* s : screens) EXPECT_FALSE(s->gameObject()->activeSelf()) << s->gameObject()->name();
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main) << "every screen closed: none is given back";
}

TEST_F(UIManagerTest, ShowWinCountsTheDayAndHandsTheResultScreenItsCode) {
  // Starting from 4, one win makes 5, and the statistic callback receives that new total rather
  // than the increment.
  UserData::SetEveryDay_LevelNum(4);
  int reported = -1;
  UserDataLinks::Get().OnStatistic_EveryDay_LevelNum = [&](int n) { reported = n; };
  // No frame has run yet, so the play field's links must already be connected once SetUp has added
  // the manager.
  PlayLinks::Get().ShowWin();
  EXPECT_EQ(UserData::GetEveryDay_LevelNum(), 5);
  EXPECT_EQ(reported, 5);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Result);
  EXPECT_EQ(S(ScreenId::UI_Result)->openedWith, 1);
  EXPECT_EQ(S(ScreenId::UI_Result)->GetFromUiId(), ScreenId::UI_None);
}

TEST_F(UIManagerTest, ThePlayFieldSeesTheMainScreenOnTopOnlyWhileItIs) {
  auto& top = PlayLinks::Get().IsMainScreenTop;
  // The link may be empty, so it is checked before the first call. Being held by reference, it is
  // asked again after each change below.
  ASSERT_TRUE(top);
  EXPECT_TRUE(top());
  UIManager::OpenUI(ScreenId::UI_Gold, ScreenId::UI_None);
  EXPECT_TRUE(top()) << "the wallet bar is no screen of its own";
  UIManager::OpenUI(ScreenId::UI_Prompt, ScreenId::UI_Main);
  EXPECT_FALSE(top());
  UIManager::CloseUIByID(ScreenId::UI_Prompt);
  EXPECT_TRUE(top());
  PlayLinks::Get().OpenRelive();
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Relive);
  EXPECT_EQ(S(ScreenId::UI_Relive)->openedWith, 0);
}

TEST_F(UIManagerTest, TheBackKeyGoesToTheCurrentScreen) {
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  EXPECT_FALSE(eng::BackHandlers::HandleBack()) << "a screen that does not act lets the key pass";
  S(ScreenId::UI_Rate)->handlesBack = true;
  EXPECT_TRUE(eng::BackHandlers::HandleBack());
  EXPECT_FALSE(S(ScreenId::UI_Rate)->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, StartUpWaitsForTheConfigurationThenOpensTheLoadingScreen) {
  Frames(5);
  EXPECT_FALSE(S(ScreenId::UI_Loading)->gameObject()->activeSelf()) << "no configuration service yet";
  GameObject* cfg = GameObject::Create("ZK_Config");
  // No frame runs between adding the component and this check, so the configuration must be loaded
  // as soon as it is added. One frame is then enough for the waiting start-up sequence to notice
  // it.
  cfg->AddComponent<GameConfig>();
  ASSERT_TRUE(GameConfig::IsLoadedDone());
  Frames(1);
  EXPECT_TRUE(S(ScreenId::UI_Loading)->gameObject()->activeSelf());
  EXPECT_EQ(S(ScreenId::UI_Loading)->GetFromUiId(), ScreenId::UI_None);
  EXPECT_EQ(S(ScreenId::UI_Loading)->opened, 1);
  Frames(5);
  EXPECT_EQ(S(ScreenId::UI_Loading)->opened, 1) << "the sequence ends once it opened the loading screen";
  // The shipped tuning keeps the tutorial switched off, whatever the player's level and step.
  EXPECT_FALSE(manager->isNewbie);
  // Gives a tutorial that opened late the time to show up before its absence is checked.
  Frames(10);
  EXPECT_FALSE(S(ScreenId::UI_NewGuide)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace stest
