// The return to the home view during play (PlayScreen on the HUD group): its button leaves a normal
// level for the home view and the start button takes the player back to the same picture; it is not
// offered in a challenge, which runs against its clock.
#include <gtest/gtest.h>

#include "screens/main_screen.h"
#include "screens/play_screen.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"

namespace stest {
namespace {

constexpr const char* kReturn = "Canvas/UI_Main/m_Play_UI_Obj/m_RetrunMain_Btn";

class PlayTest : public GameSceneTest {};

// The HUD with the return, drawn (skipped where no offscreen window opens).
class PlayPicturesTest : public PicturesOf<GameSceneTest> {};

TEST_F(PlayPicturesTest, TheReturnSitsInTheHudsCorner) {
  StartPlay();
  Frames(1);
  ASSERT_TRUE(Shown(kReturn));
  Shot("play_return_button");
}

TEST_F(PlayTest, TheReturnButtonLeavesANormalLevelForTheHomeViewAndStartComesBack) {
  StartPlay();
  PlayScreen* p = PlayScreen::instance;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject(), MainScreen::instance->m_Play_UI_Obj.get()) << "it lies on the HUD group";
  Frames(1);
  ASSERT_TRUE(Shown(kReturn));
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Play_UI_Obj/m_Close_Btn")) << "the close button has no action";
  ClearLevelPart(30);
  const int left = Game()->LiveBlockCount();
  eng::Ref<GameObject> shot = GameObject::Create("Shot", Game()->m_Buttle_Tra.get());
  Press(kReturn);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  EXPECT_TRUE(Shown("Canvas/UI_Main/m_StartGame_Btn_Obj")) << "the home view";
  EXPECT_FALSE(Shown("Canvas/UI_Main/m_Play_UI_Obj")) << "the HUD, and the return with it, closed";
  Frames(1);
  EXPECT_FALSE(shot) << "no shot flies on under the home view";
  EXPECT_EQ(Game()->LiveBlockCount(), left) << "the picture waits";
  Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
  Run(0.8);
  EXPECT_TRUE(Shown(kReturn)) << "back in play, the return shows again";
  EXPECT_EQ(Game()->LiveBlockCount(), left);
  // Once the level is won it moves on by itself: no return.
  ClearLevel();
  Run(0.6);
  EXPECT_FALSE(Shown(kReturn));
}

TEST_F(PlayTest, AChallengeOffersNoReturn) {
  UserData::SetRecentLevel(4);
  StartPlay();
  Game()->OnNextGame();  // level 5, a challenge
  ASSERT_TRUE(Game()->IsChallenge());
  Frames(2);
  EXPECT_FALSE(Shown(kReturn));
  EXPECT_FALSE(PlayScreen::CanReturn());
}

TEST_F(PlayTest, OpeningMakesAPlayFieldOfItsOwnOnce) {
  ToHome();
  PlayScreen* p = PlayScreen::instance;
  ASSERT_NE(p, nullptr);
  GameObject* anchor = GameObject::Create("Anchor");
  anchor->transform().SetPosition({3, 2, 0});
  GameObject* tmpl = GameObject::Create("Field");
  tmpl->SetActive(false);
  p->m_Game_Tmpl = tmpl;
  p->m_Play_Tra = anchor;
  p->OpenPanel();
  ASSERT_TRUE(p->gameObj);
  GameObject* first = p->gameObj.get();
  EXPECT_EQ(first->parent(), anchor);
  EXPECT_EQ(first->transform().position(), (eng::Vec3{0, 0, 0})) << "at world zero";
  EXPECT_TRUE(first->activeSelf());
  p->OpenPanel();
  EXPECT_EQ(p->gameObj.get(), first);
}

}  // namespace
}  // namespace stest
