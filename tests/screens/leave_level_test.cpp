// Every way out of a level is safe, tried through the player's own taps: the pause panel's Home, the
// back key, leaving the window and the play screen's return, at the moments that used to lose
// something (right after the last block, with a key in flight, while a picture is still to come,
// during the win sequence).
#include <SDL.h>
#include <gtest/gtest.h>

#include "config/decimal_text.h"
#include "game/block.h"
#include "game/level_model.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/window/app_events.h"
#include "platform/window/window.h"
#include "screens/arsenal_screen.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

constexpr const char* kPause = "Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn";
constexpr const char* kPanel = "Canvas/UI_Main/m_Pause_Obj";
constexpr const char* kHome = "Canvas/UI_Main/m_Pause_Obj/Card/m_Home_Btn";
constexpr const char* kStart = "Canvas/UI_Main/m_StartGame_Btn_Obj";
constexpr const char* kReturn = "Canvas/UI_Main/m_Play_UI_Obj/m_RetrunMain_Btn";

void FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  eng::Window::HandleEvent(e);
}

class LeaveLevelTest : public GameSceneTest {
 protected:
  void TearDown() override {
    eng::GamePause::Reset();
    GameSceneTest::TearDown();
  }
  // Taps Home on the pause panel when it shows; whether it showed.
  bool HomeIfOffered() {
    if (!Shown(kPanel)) return false;
    Tap(kHome);
    return true;
  }
  Block* KeyBlock() const {
    for (int i = 0; i < Game()->m_Enemy_Tra->childCount(); ++i)
      if (auto* b = Game()->m_Enemy_Tra->GetChild(i)->GetComponent<Block>())
        if (b->isHasKey) return b;
    return nullptr;
  }
  // Plays on until the result screen opens (at most `seconds`).
  bool RunToResult(double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (UIManager::CurUIID() == ScreenId::UI_Result) return true;
      Run(0.1);
    }
    return UIManager::CurUIID() == ScreenId::UI_Result;
  }
};

// Right after the last block the level is decided: none of the ways out is offered, and the win goes
// on to its result with the level's takings.
TEST_F(LeaveLevelTest, AClearedLevelOffersNoHomeAndItsResultPaysTheTakings) {
  struct Way {
    const char* name;
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"the pause button", [this] { Tap(kPause); }},
      {"the back key", [this] { Back(); }},
      {"leaving the window", [] { FocusLost(); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    TearDown();
    SetUp();
    StartPlay();
    ClearLevel();
    Run(0.2);
    const std::string takings = Stage().gold;
    ASSERT_GT(DecimalText::Parse(takings).value_or(0), 0);
    w.leave();
    Frames(1);
    EXPECT_FALSE(HomeIfOffered()) << "no pause panel, so no Home, once the picture is cleared";
    if (eng::GamePause::IsPaused()) {
      // The window's own overlay holds the win until the player is back.
      Frames(180);  // three seconds away: game time stands still
      EXPECT_NE(UIManager::CurUIID(), ScreenId::UI_Result) << "time stands still while the player is away";
      eng::GamePause::Resume();
    }
    ASSERT_TRUE(RunToResult(8)) << "the win runs on to its result";
    EXPECT_EQ(Stage().gold, takings) << "the result pays what the level took";
    EXPECT_FALSE(Shown(kStart)) << "no home view under the result";
  }
}

// A key flying to the wallet when the player goes home is stored at once, and the level, started
// again, never holds a second one.
TEST_F(LeaveLevelTest, HomeWithAKeyInFlightStoresItAndTheLevelPaysItsKeyOnce) {
  StartPlay();
  const int keys = UserData::GetKey();
  Block* key = KeyBlock();
  ASSERT_NE(key, nullptr) << "level 1 holds a key";
  key->OnSubBlood(WeaponType::Firearm, key->blood, nullptr);
  Run(0.5);
  ASSERT_EQ(UserData::GetKey(), keys) << "the key is still flying";
  Tap(kPause);
  ASSERT_TRUE(HomeIfOffered());
  EXPECT_EQ(UserData::GetKey(), keys + 1) << "the key in flight is stored when the level is left";
  Run(5);
  EXPECT_EQ(UserData::GetKey(), keys + 1) << "and only once";
  // Start the level again: its key was paid, so no block carries one; clearing it gives nothing more.
  Press(kStart);
  Run(0.8);
  EXPECT_EQ(KeyBlock(), nullptr);
  ClearLevel();
  Run(6);
  EXPECT_EQ(UserData::GetKey(), keys + 1);
}

// Home, Play, Home, Play in quick succession sets up one picture: a build still waiting out its delay
// is stopped when the level is set up again.
TEST_F(LeaveLevelTest, QuickHomeAndPlayNeverStackTwoPictures) {
  StartPlay();
  const int picture = Game()->LiveBlockCount();
  ASSERT_GT(picture, 0);
  for (int round = 0; round < 2; ++round) {
    Back();  // the pause panel
    ASSERT_TRUE(HomeIfOffered());
    Press(kStart);
    Frames(1);
  }
  Back();
  ASSERT_TRUE(HomeIfOffered()) << "Home within 0.1 s of the level starting";
  Run(1);
  EXPECT_EQ(Game()->LiveBlockCount(), Stage().blocks) << "every block made is on the field, once";
  EXPECT_LE(Game()->LiveBlockCount(), 64 * 64) << "one picture";
  EXPECT_EQ(Game()->LiveBlockCount(), picture) << "level 1's picture, once";
}

// The arsenal cannot be opened once the level is decided, and one opened just before closes, so it
// never lies under the result or stays open into the next level.
TEST_F(LeaveLevelTest, TheArsenalNeverStaysOpenThroughTheWin) {
  const char* kArsenal = "Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn";
  for (bool openedBefore : {false, true}) {
    SCOPED_TRACE(openedBefore ? "opened before the last block" : "tapped after the last block");
    TearDown();
    SetUp();
    StartPlay();
    if (openedBefore) {
      if (!Shown(kArsenal)) GTEST_SKIP() << "the arsenal button is not on the play view";
      Tap(kArsenal);
      ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_Arsenal);
    }
    ClearLevel();
    Frames(2);
    if (!openedBefore && Shown(kArsenal)) Tap(kArsenal);
    ASSERT_TRUE(RunToResult(8));
    ArsenalScreen* a = ArsenalScreen::instance;
    EXPECT_TRUE(!a || !a->gameObject()->activeInHierarchy()) << "no arsenal under the result";
  }
}

// The play screen's return lies clear of the pause button: a tap on the pause never leaves the level.
TEST_F(LeaveLevelTest, TheReturnLiesClearOfThePauseButton) {
  StartPlay();
  Frames(1);
  ASSERT_TRUE(Shown(kReturn));
  eng::Canvas::RefreshAll();
  const eng::Rect pause = Find(kPause)->GetComponent<eng::RectTransform>()->ScreenRect();
  const eng::Rect back = Find(kReturn)->GetComponent<eng::RectTransform>()->ScreenRect();
  const bool overlap = pause.x < back.x + back.w && back.x < pause.x + pause.w && pause.y < back.y + back.h &&
                       back.y < pause.y + pause.h;
  EXPECT_FALSE(overlap);
  const int fallen = Stage().fallNums;
  ClearLevelPart(10);
  Frames(1);
  Tap(kPause);
  EXPECT_TRUE(Shown(kPanel)) << "the tap reached the pause";
  EXPECT_EQ(Stage().fallNums, fallen + 10) << "the level was not left";
}

}  // namespace
}  // namespace stest
