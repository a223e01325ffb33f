// The presets the game's screens carry, in the game's own scene: each screen's entrances are over
// soon after it opens and leave every element exactly where, as large and as upright as it was laid
// out; reopening a screen plays them again from their start pose.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/rect_transform.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_animation.h"

namespace stest {
namespace {

class ScreenAnimationsTest : public GameSceneTest {
 protected:
  // The presets on the shown elements of `screen`.
  static std::vector<UIAnimation*> Presets(GameObject* screen) {
    std::vector<UIAnimation*> out;
    screen->GetComponentsInChildren<UIAnimation>(out);
    return out;
  }
  // Every preset on `screen` has finished and its element rests as laid out.
  static void ExpectSettled(GameObject* screen, const std::string& what) {
    for (UIAnimation* a : Presets(screen)) {
      std::string who = what + ": " + a->gameObject()->Path();
      EXPECT_TRUE(a->GetAnimIsDone()) << who << " is still moving";
      if (auto* rt = a->gameObject()->GetComponent<eng::RectTransform>()) {
        EXPECT_NEAR(rt->anchoredPosition().x, a->srcposx, 0.01f) << who;
        EXPECT_NEAR(rt->anchoredPosition().y, a->srcposy, 0.01f) << who;
      }
      eng::Vec3 s = a->transform().localScale();
      EXPECT_NEAR(s.x, a->srcscalex, 1e-4f) << who << " rests at another size";
      EXPECT_NEAR(s.y, a->srcscaley, 1e-4f) << who << " rests at another size";
      EXPECT_NEAR(a->transform().localEulerAngles().z, a->srcrotatez, 1e-3f) << who;
    }
  }
};

TEST_F(ScreenAnimationsTest, EntrancesAreOverWithinASecondAndAHalfAndRestAsLaidOut) {
  ToHome();
  GameObject* home = UIManager::GetUi(ScreenId::UI_Main);
  ASSERT_FALSE(Presets(home).empty()) << "the home view has its entrances";
  Run(1.0);
  ExpectSettled(home, "home");
  GameObject* wallet = UIManager::GetUi(ScreenId::UI_Gold);
  ExpectSettled(wallet, "wallet bar");

  for (ScreenId id : {ScreenId::UI_Gain, ScreenId::UI_Rate, ScreenId::UI_Relive, ScreenId::UI_OpenGift_2, ScreenId::UI_Network, ScreenId::UI_TryOut,
                  ScreenId::UI_Handbook, ScreenId::UI_OpenGift, ScreenId::UI_Result}) {
    GameObject* screen = UIManager::OpenUI(id, ScreenId::UI_None);
    ASSERT_NE(screen, nullptr);
    // The result screen shows its buttons once its bar is full; the others show their prize half a
    // second after opening.
    if (id == ScreenId::UI_Result) {
      if (auto* r = screen->GetComponent<ResultScreen>()) r->Init(1);
      Run(4.0);
    }
    Run(1.5);
    ExpectSettled(screen, screen->name());
    UIManager::CloseUI(screen);
    Frames(1);
  }
}

TEST_F(ScreenAnimationsTest, ReopeningADialogZoomsItsCardInAgain) {
  ToHome();
  GameObject* rate = UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  ASSERT_NE(rate, nullptr);
  GameObject* card = rate->Find("Card");
  ASSERT_NE(card, nullptr);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 0) << "opens from nothing";
  Frames(4);
  float mid = card->transform().localScale().x;
  EXPECT_GT(mid, 0.f);
  EXPECT_LT(mid, 1.f);
  Run(0.5);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 1);

  // Opening it again while it is open, and after it was closed: both start over.
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 0);
  Run(0.5);
  UIManager::CloseUIByID(ScreenId::UI_Rate);
  Frames(2);
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, 0);
  Frames(4);
  EXPECT_FLOAT_EQ(card->transform().localScale().x, mid) << "the same steps each time";
}

}  // namespace
}  // namespace stest
