// Every screen drawn offscreen at 540 x 960 in the state a player sees it, saved as a picture
// (PIXELSHOT_SHOT_DIR, else the test's temporary folder) and checked to show more than a backdrop.
// Skipped where no offscreen window can be opened.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/device/network.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/style_kit.h"
#include "platform/window/window.h"
#include "screens/dialogs.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "screens/chest_screens.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"

namespace stest {
namespace {

// Drives one running game per test through button presses, direct calls into screens and set
// progress values, and takes a numbered picture at each stop. Game time moves only through Run,
// Frames and WaitFor, so the waits between steps decide which moment a picture catches. Each step
// starts from the state the last one left, so the order matters.
class ScreenPicturesTest : public PicturesOf<GameSceneTest> {
 protected:
  // Hides the base's Shot and leaves its check on, so each picture here needs more than 40
  // colours.
  void Shot(const std::string& name) { shots.push_back(PicturesOf::Shot(name)); }
  MainScreen* Main() const { return MainScreen::instance; }
  // Steps whole frames until `test` holds or `limit` seconds of game time pass. Running out of
  // time is not reported here; it shows only in what the caller does next.
  void WaitFor(const std::function<bool()>& test, double limit = 10) {
    double until = eng::Time::time() + limit;
    while (!test() && eng::Time::time() < until) Frames(1);
  }
  std::vector<std::string> shots;
};

TEST_F(ScreenPicturesTest, HomePlayAndSettings) {
  // Falls inside the 2 s the loading screen takes to fill; ToHome then runs the rest.
  Run(0.6);
  Shot("01_loading");
  ToHome();
  Run(0.3);
  Shot("02_home");
  Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
  Run(1.0);
  // Breaks at most the first 120 blocks; ClearLevel below takes those that remain.
  ClearLevelPart(120);
  Run(0.2);
  Shot("03_play_hud");
  Press("Canvas/UI_Gold/Bar/m_Setting_Btn");
  Run(0.3);  // the card's zoom has settled
  Shot("04_settings");
  Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_CloseSetting_Btn");
  ClearLevel();
  Run(2.4);
  Shot("05_win_view");
}

TEST_F(ScreenPicturesTest, ResultFlightAndKeyChests) {
  UserData::SetAwardWeaponProgress(90);
  StartPlay();
  ClearLevel();
  Run(3.6);
  Shot("06_result_bar");
  auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
  WaitFor([&] { return r->m_GlveUp_Btn->activeInHierarchy(); });
  Shot("07_result_weapon_offer");
  Press("Canvas/UI_Result/Card/m_Btn_List_0/m_GlveUp_Btn");
  WaitFor([&] { return r->m_DrawAward_Btn->activeInHierarchy(); });
  Shot("08_result_gold");
  // The fixture's reset left no advertising provider, so this press brings up the prompt instead
  // of a video.
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  Frames(3);
  Shot("09_prompt_no_video");
  Run(2.1);
  // Set before the reward is drawn, since the chest screen is expected about 1 s after that press.
  // Three keys pay for the three chests pressed below.
  UserData::SetKey(3);
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  Run(0.45);
  Shot("10_gold_flight");
  Run(0.6);
  ASSERT_TRUE(Shown("Canvas/UI_OpenGift"));
  Run(0.3);
  Shot("11_key_chests");
  Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_0");
  // Staggers the chests: in picture 12 the first is 0.55 s past its press and the second 0.4 s.
  Run(0.15);
  Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_4");
  Run(0.4);
  Shot("12_key_chests_opening");
  Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_8");
  Run(2.2);
  // Closes the gain dialog if a chest brought it up, as it would lie over the chests.
  if (Shown("Canvas/UI_Gain")) Press("Canvas/UI_Gain/Card/m_Return_Btn");
  Frames(2);
  Shot("13_key_chests_out_of_keys");
}

TEST_F(ScreenPicturesTest, DialogsOverTheField) {
  StartPlay();
  auto* gain = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_None);
  gain->Init(2);
  Run(1.6);
  Shot("14_gain");
  UIManager::CloseUI(gain->gameObject());
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  Run(0.3);
  Shot("15_rate");
  UIManager::CloseUIByID(ScreenId::UI_Rate);
  // The fixture's reset does not undo this, so it is cleared below before the test goes on.
  eng::Network::SetSimulatedOffline(true);
  UIManager::OpenUI(ScreenId::UI_Network, ScreenId::UI_None);
  Run(1.6);
  Shot("16_network");
  eng::Network::ClearSimulation();
  UIManager::CloseUIByID(ScreenId::UI_Network);
  PlayLinks::Get().OpenTryOut();
  Run(2.6);
  Shot("17_tryout");
  UIManager::CloseUIByID(ScreenId::UI_TryOut);
  UserData::SetUnlockedMap(0, 1, 0);
  UserData::SetUnlockedMap(1, 1, 0);
  for (int i = 0; i < 6; ++i) HandbookScreen::UnlockNextAlbumQuarter();
  UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);
  Frames(3);
  Shot("18_handbook");
}

TEST_F(ScreenPicturesTest, TheChallenge) {
  StartPlay();
  // Must come before OnNextGame, which is expected to enter mode 2 from here.
  UserData::SetRecentLevel(4);
  UIManager::CloseUIByID(ScreenId::UI_Gold);
  Main()->OnNextGame();
  Run(1.0);
  ASSERT_EQ(Game()->m_mode_ID, 2);
  Shot("19_challenge_start");
  Press("Canvas/UI_Main/ChallengeHud/m_ChallengeGame_Panel/Card/m_StartChallengeGame_Btn_Obj");
  Run(22);
  Shot("20_challenge_clock");
  WaitFor([] { return UIManager::CurUIID() == ScreenId::UI_Relive; }, 15);
  Run(0.3);
  Shot("21_challenge_over");
  // The dialog opened without a provider; with one installed, it is set up again to picture its
  // video form.
  auto ads = InstallAds();
  Screen<ReliveDialog>(ScreenId::UI_Relive)->OnOpenedWith(0);
  Run(1.6);
  Shot("22_challenge_over_video");
  GameAdvert::SetProvider(nullptr);
  Press("Canvas/UI_Relive/Card/m_NoThanks_Btn_Obj");
  Run(0.3);
  Shot("23_challenge_chests");
  Press("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_1");
  Run(0.5);
  Shot("24_challenge_chests_open");
}

}  // namespace
}  // namespace stest
