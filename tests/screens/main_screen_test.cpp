// The main screen on the real interface: the home view, the zoom to the play size with the single
// wall fit, the win view, the clearing progress, the notification checks on their timers, the hand
// prompt and the reload bar.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"
#include "ui/widgets.h"
#include "ui/world_bar.h"

namespace stest {
namespace {

// Drives the live main screen by taps and stepped game time, then reads the camera, the walls, the
// progress group and the prompt directly. The main screen and the play field are looked up afresh
// on each call, so nothing stays cached across a scene change.
class MainScreenTest : public GameSceneTest {
 protected:
  MainScreen* Main() const { return MainScreen::instance; }
  // The first child of the walls object is taken as the left wall; the zoom test relies on this
  // when it expects a negative x.
  GameObject* LeftWall() const { return Game()->walls_Obj->GetChild(0); }
  // An x far outside the view that a wall fit would not produce. A float holds it exactly, so the
  // tests can compare with == and !=.
  static constexpr float kSentinel = -1234.f;
};

TEST_F(MainScreenTest, HomeViewComesUpAfterLoading) {
  ToHome();
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_NameIcon_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Handbook_Btn_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Achieve_Btn_Obj"));
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Play_UI_Obj"));
  EXPECT_FALSE(Shown("Canvas/UI_Loading"));
  // The state is 0 on the home view, 1 from the start press on and 2 during the win view.
  EXPECT_EQ(Main()->CameraState, 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize, StaticData::cameraSize_Init);
  ASSERT_NE(Game(), nullptr) << "the play field is made when the main screen first opens";
  EXPECT_EQ(Game()->gameObject()->parent(), Main()->m_Play_Tra.get());
  // Passes both when no weapon exists yet and when one exists but is inactive.
  EXPECT_FALSE(Game()->weaponObj && Game()->weaponObj->activeSelf()) << "no weapon on the home view";
  EXPECT_EQ(Game()->m_StartChallengeGame_Btn_Obj.get(), Main()->m_StartChallengeGame_Btn_Obj.get());
  // The wallet bar on the home view: keys and settings, no gold.
  EXPECT_TRUE(Shown("Canvas/UI_Gold/Bar/m_Key_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Gold/Bar/m_Setting_Btn"));
  EXPECT_FALSE(Shown("Canvas/UI_Gold/Bar/m_Gold_Obj"));
}

// Counts wall fits by moving the wall to the sentinel before each frame and looking whether the
// frame moved it away. The camera size is followed in the same loop, so the fit can be tied to the
// frame that reaches the play size.
TEST_F(MainScreenTest, TheStartZoomsToPlaySizeAndFitsTheWallsOnce) {
  ToHome();
  GameObject* wall = LeftWall();
  Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
  EXPECT_EQ(Main()->CameraState, 1);
  EXPECT_TRUE(Shown("Canvas/UI_Gold"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main) << "the wallet bar does not take over";
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj"));
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Handbook_Btn_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Play_UI_Obj"));
  float last = cam->orthographicSize;
  int fits = 0, frames = 0, fitFrame = -1;
  float fittedX = 0;
  for (; frames < 120; ++frames) {
    // This must be repeated each frame. Set only once, the first fit would overwrite it and a
    // second fit could not be told from the first.
    wall->transform().SetPosition({kSentinel, 0, 0});
    Frames(1);
    float s = cam->orthographicSize;
    if (wall->transform().position().x != kSentinel) {
      ++fits;
      fitFrame = frames;
      fittedX = wall->transform().position().x;
      EXPECT_FLOAT_EQ(s, StaticData::cameraSize_Game) << "the walls are fitted to the final view";
    } else if (s != StaticData::cameraSize_Game) {
      // While the zoom is under way the size must shrink on each frame, so a stall or a step back
      // fails here.
      EXPECT_LT(s, last) << "frame " << frames;
    }
    last = s;
  }
  EXPECT_EQ(fits, 1);
  EXPECT_GT(fitFrame, 3) << "it takes a few frames to get there";
  // The frame index starts at 0, so the two bounds accept a fit on the 5th to the 20th frame after
  // the press.
  EXPECT_LT(fitFrame, 20);
  EXPECT_EQ(Main()->CameraState, 1) << "the state stays set once the size is reached";
  // The fitted wall stands just outside the view's left edge.
  float halfWidth = StaticData::cameraSize_Game * cam->aspect();
  // The orthographic size is half the view's height, so times the aspect it gives half the width.
  // With a size of 10 and an aspect of 0.5 the half width is 5 and the wall belongs at -5.5.
  EXPECT_NEAR(fittedX, -(halfWidth + 0.5f), 0.02f);
}

TEST_F(MainScreenTest, AtPlaySizeTheCameraStaysAndPlacesNoWalls) {
  StartPlay();
  GameObject* wall = LeftWall();
  // The start has already fitted the walls, so a wall still at the sentinel after 30 frames shows
  // that no further fit ran.
  wall->transform().SetPosition({kSentinel, 0, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(cam->orthographicSize, StaticData::cameraSize_Game);
  EXPECT_EQ(wall->transform().position().x, kSentinel);
}

TEST_F(MainScreenTest, TheWinViewZoomsInAndComesBack) {
  StartPlay();
  Main()->OnCameraSize_GameWin();
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_Panel_Obj"));
  EXPECT_EQ(Main()->CameraState, 2);
  // Stops partway to catch the camera between its two positions; a jump straight to the end would
  // fail the upper bound below. The next step brings the total to 0.6 s, when the move must be
  // over.
  Run(0.25);
  EXPECT_GT(camera->transform().position().y, 0.1f);
  EXPECT_LT(camera->transform().position().y, StaticData::cameraPos_GameWin.y);
  Run(0.35);
  EXPECT_FLOAT_EQ(cam->orthographicSize, StaticData::cameraSize_GameWin);
  EXPECT_NEAR(camera->transform().position().y, StaticData::cameraPos_GameWin.y, 1e-4);
  // No frame runs between this call and the checks, so the size, the position and the state must
  // all be restored inside the call itself.
  Main()->OnCameraSize_GameWinEnd();
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Panel_Obj"));
  EXPECT_FLOAT_EQ(cam->orthographicSize, StaticData::cameraSize_Game) << "back at once, no zoom out";
  EXPECT_EQ(camera->transform().position(), StaticData::cameraPos_Init);
  EXPECT_EQ(Main()->CameraState, 1);
}

TEST_F(MainScreenTest, ThePercentIsTheTruncatedShareOfFallenBlocks) {
  struct Case {
    int fallen, blocks;
    const char* text;
  };
  // The cases tell truncation from rounding: 2 of 3 is 66.67 and gives 66%, and 299 of 300 is
  // 99.67 and gives 99%, so 100% appears only when all have fallen. With 0 blocks the answer is
  // 0%, not a division by zero.
  for (const Case& c : {Case{13, 40, "32%"}, Case{0, 40, "0%"}, Case{40, 40, "100%"}, Case{1, 3, "33%"},
                        Case{2, 3, "66%"}, Case{299, 300, "99%"}, Case{0, 0, "0%"}})
    EXPECT_EQ(MainScreen::ProgressPercent(c.fallen, c.blocks), c.text) << c.fallen << "/" << c.blocks;
}

TEST_F(MainScreenTest, TheClearingBarFollowsTheBrokenBlocks) {
  StartPlay();
  EXPECT_EQ(ui::GetText(Find("Canvas/UI_Main/m_Play_UI_Obj/m_Progress_Tra_Obj")->GetChild(2)), "LEVEL 1");
  EXPECT_EQ(Main()->m_GameProgress_Value_Text->text, "0%");
  int blocks = Stage().blocks;
  // Keeps the 50 indices used below in range and leaves the bar short of full.
  ASSERT_GT(blocks, 100);
  EXPECT_FLOAT_EQ(Main()->m_GameProgress_Slider->maxValue(), static_cast<float>(blocks));
  // The blocks are gathered before the first one is hit, so the loop does not depend on the child
  // list staying the same while blocks break.
  std::vector<Block*> live;
  for (int i = 0; i < Game()->m_Enemy_Tra->childCount(); ++i)
    live.push_back(Game()->m_Enemy_Tra->GetChild(i)->GetComponent<Block>());
  // Each block is hit for all the blood it has, so one hit breaks it. No frame runs afterwards, so
  // the text and the slider must follow within the hit itself.
  for (int i = 0; i < 50; ++i) live[i]->OnSubBlood(WeaponType::Firearm, live[i]->blood, nullptr);
  EXPECT_EQ(Main()->m_GameProgress_Value_Text->text, MainScreen::ProgressPercent(50, blocks));
  EXPECT_FLOAT_EQ(Main()->m_GameProgress_Slider->value(), 50.f);
}

TEST_F(MainScreenTest, InAChallengeTheProgressGroupStaysHiddenAndUnchanged) {
  StartPlay();
  // A planted text: if it is still there at the end, the progress update wrote nothing.
  Main()->m_GameProgress_Value_Text->text = "12%";
  Game()->m_mode_ID = 2;
  // The mode was changed after the level had started, so the set-up of the progress group is
  // called again by hand to take it in.
  Main()->OnShow_GameTraInit();
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Play_UI_Obj/m_Progress_Tra_Obj"));
  Stage().fallNums = 30;
  Main()->OnShow_GameProgress();
  EXPECT_EQ(Main()->m_GameProgress_Value_Text->text, "12%");
}

TEST_F(MainScreenTest, TheArsenalIsCheckedEveryTwoSecondsAndOnlyDuringPlay) {
  auto* anim = Find("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn")->GetChild(1)->GetComponent<RotateAndScale_Anim>();
  ASSERT_NE(anim, nullptr);
  UserData::SetGold(Economy::GetGoldLottoPrice());  // exactly the price: affordable
  ToHome();
  // Longer than the two-second interval, so a timer running on the home view would have shown
  // itself.
  Run(3);
  EXPECT_FALSE(anim->IsPlaying()) << "no check on the home view";
  Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
  Frames(2);
  EXPECT_TRUE(anim->IsPlaying()) << "the first check comes on the first frame of play";
  UserData::SetGold("10");
  // The last check was on the first frame of play, so at about 1.93 s the animation still shows
  // the old result although the gold is gone. The next 0.15 s carries the time past 2 s.
  Run(1.9);
  EXPECT_TRUE(anim->IsPlaying());
  Run(0.15);
  EXPECT_FALSE(anim->IsPlaying());
  // With every lucky-draw weapon owned there is nothing to draw, whatever the gold.
  UserData::SetGold("1000000");
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons)
    if (w.getType == 0) UserData::SetWeapon(w.id, 1);
  // Long enough for at least one check to see both the new gold and the owned weapons.
  Run(2.1);
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(MainScreenTest, TheAchievementDotIsCheckedEveryFiveSecondsAlways) {
  GameObject* dot = Find("Canvas/UI_Main/m_Achieve_Btn_Obj")->GetChild(0);
  ToHome();
  EXPECT_FALSE(dot->activeSelf());
  // The first tier of the level achievement is reached: a reward waits.
  const AchieveData& first = ConfigTables::achieveConfig.achieves.front();
  // The progress is set to exactly the first tier's target, so this also tests that reaching a
  // target is enough.
  UserData::SetAchieveProgress(first.id, Achievements::SplitTiers(first.target)->front());
  ASSERT_TRUE(Achievements::AnyRewardToClaim());
  Main()->redDotTime_Achieve = 0.5f;  // the next check half a second away
  Run(0.4);
  EXPECT_FALSE(dot->activeSelf());
  Run(0.2);
  EXPECT_TRUE(dot->activeSelf()) << "even on the home view";
  // The check fell due about 0.1 s ago, so roughly 4.9 s should be left.
  EXPECT_GT(Main()->redDotTime_Achieve, 4.7f) << "the countdown starts again at 5 s";
  UserData::SetAchieveIsDraw(first.id, 0, 1);
  ASSERT_FALSE(Achievements::AnyRewardToClaim());
  // With the 0.1 s already gone this reaches about 4.8 s of the countdown, and the 0.4 s below
  // takes it to about 5.2 s, past the next check.
  Run(4.7);
  EXPECT_TRUE(dot->activeSelf()) << "not checked again before 5 s";
  Run(0.4);
  EXPECT_FALSE(dot->activeSelf());
}

TEST_F(MainScreenTest, TheHandPromptShowsTheDragAndStopsOnTouch) {
  StartPlay();
  GameObject* prompt = Main()->m_PromptAnim_Obj.get();
  Main()->OnKillPromptAnim();  // the first aim already prompted; start from a hidden prompt
  Main()->OnPromptAnim(3);
  EXPECT_FALSE(prompt->activeSelf()) << "only the two aiming styles have a prompt";
  Main()->OnPromptAnim(1);
  ASSERT_TRUE(prompt->activeSelf());
  GameObject* hand = prompt->GetChild(0);
  // The hand's position is in screen pixels, so the aiming line's world position is converted
  // before the two are compared.
  eng::Vec3 start = cam->WorldToScreenPoint(Game()->subline_Obj->transform().position());
  EXPECT_NEAR(hand->transform().position().x, start.x, 0.5f);
  EXPECT_NEAR(hand->transform().position().y, start.y, 0.5f);
  auto* picture = ui::FindImage(hand->GetChild(0));
  Run(0.3);
  EXPECT_EQ(picture->sprite, Main()->m_HandAnim_Sprites[1]) << "the pressing hand after 0.2 s";
  // About 1.9 s into the sequence the drag is done and the hand is resting at its lowest point.
  // Screen y grows upwards here, so down is a subtraction.
  Run(1.6);
  EXPECT_NEAR(hand->transform().position().y, start.y - ui::RefToScreen(150), 1.f) << "150 reference pixels down";
  Run(1.1);
  EXPECT_EQ(picture->sprite, Main()->m_HandAnim_Sprites[0]) << "after a second's rest the loop starts over";
  Main()->OnKillPromptAnim();
  EXPECT_FALSE(prompt->activeSelf());
  // Taken after the prompt is ended: a sequence left running would go on moving the hidden hand,
  // and the second that follows would show it.
  eng::Vec3 rest = hand->transform().position();
  Run(1);
  EXPECT_EQ(hand->transform().position(), rest) << "the sequence is gone";
  Main()->OnKillPromptAnim();  // hidden: nothing happens
  EXPECT_FALSE(prompt->activeSelf());
}

// The weapon reaches the HUD on its own: its first aim asks for the hand prompt, and the finger going
// down on the field ends it.
TEST_F(MainScreenTest, TheWeaponsHintReachesTheHudAndTheFirstTouchEndsIt) {
  StartPlay();
  GameObject* prompt = Main()->m_PromptAnim_Obj.get();
  ASSERT_TRUE(prompt->activeSelf()) << "the weapon asked for its hint";
  // The press stays down until it is released, so the prompt has to go on the touch itself and not
  // on the release.
  eng::Input::InjectPress({270, 480});
  Frames(1);
  EXPECT_FALSE(prompt->activeSelf()) << "the touch ended it";
  eng::Input::InjectRelease();
  Frames(1);
}

TEST_F(MainScreenTest, TheReloadBarShowsTheMagazine) {
  StartPlay();
  ASSERT_NE(Main()->m_Bullet_Slider.get(), nullptr) << "the play field handed its bar over";
  // Calls the same hook that the weapon side uses, so the link to the bar is tested along with the
  // fill.
  auto& show = WeaponLinks::Get().OnShow_BulletProgress;
  ASSERT_TRUE(show);
  // The fill is the third number over the second: 6 / 24 = 0.25.
  show(0, 24, 6);
  EXPECT_FLOAT_EQ(Main()->m_Bullet_Slider->fill(), 0.25f);
  // A magazine size of zero must give an empty bar, not the result of 0 / 0.
  show(0, 0, 0);
  EXPECT_FLOAT_EQ(Main()->m_Bullet_Slider->fill(), 0.f);
}

}  // namespace
}  // namespace stest
