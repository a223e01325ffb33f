// Two ways the self-playing run found to leave the screen manager's current screen on a closed
// screen, so that the next level took no input (the weapon fires only while the main screen is
// current): pinned here as the player meets them.
#include <gtest/gtest.h>

#include "screens/dialogs.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"
#include "weapons/weapon_controller.h"

namespace stest {
namespace {

using ScreenRaceTest = GameSceneTest;

// The result screen opens the rating request 1.5 s after it opens; a quick player's gold flight can
// end in that same frame, and the screen moves on to the next level with the request still open.
TEST_F(ScreenRaceTest, TheRatingRequestGoesWithTheResultScreen) {
  StartPlay();
  ClearLevel();
  Run(4);
  auto* result = Screen<ResultScreen>(ScreenId::UI_Result);
  ASSERT_TRUE(Shown("Canvas/UI_Result"));
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_Result);
  Frames(1);
  result->OnClick_Next_Btn();  // what the end of the gold flight does
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/UI_Rate"));
  EXPECT_FALSE(Shown("Canvas/UI_Result"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  Run(1);
  EXPECT_FALSE(WeaponController::IsInputBlocked()) << "the next level takes the player's aim";
}

// The relive reward reaches the first relive achievement, whose prompt opens over whatever is
// current; it must be the play field, not the dialog that is about to close.
TEST_F(ScreenRaceTest, AnAchievementOfTheReliveOpensOverThePlayField) {
  StartPlay();
  struct Seen {
    int calls = 0;
    ScreenId current = ScreenId::UI_None;
    bool reliveShown = false;
  };
  auto seen = std::make_shared<Seen>();
  AchievementLinks::Get().OpenAchievePrompt = [this, seen](const AchieveData&, int, int, int) {
    ++seen->calls;
    seen->current = UIManager::CurUIID();
    seen->reliveShown = Shown("Canvas/UI_Relive");
  };
  auto* relive = UIManager::Open<ReliveDialog>(ScreenId::UI_Relive, ScreenId::UI_None);
  ASSERT_NE(relive, nullptr);
  relive->OnRelive();
  ASSERT_EQ(seen->calls, 1) << "the first relive reaches the relive achievement's first target";
  EXPECT_EQ(seen->current, ScreenId::UI_Main);
  EXPECT_FALSE(seen->reliveShown);
}

}  // namespace
}  // namespace stest
