// The first levels teach the aim: on levels 1 and 2 the hand prompt plays as the level begins, with one
// line above the aim line in the player's language saying how the equipped weapon is aimed; from
// level 3 on, and in a challenge, no line shows (a weapon's first use keeps its wordless hand). The
// line goes with the hand at the first touch, and catches no touch itself.
#include <gtest/gtest.h>

#include "config/text_node.h"
#include "config/texts.h"
#include "platform/ui/ui_text.h"
#include "screens/aim_hint.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"
#include "weapons/weapon_controller.h"

namespace stest {
namespace {

constexpr const char* kPrompt = "Canvas/UI_Main/m_PromptAnim_Obj";
constexpr const char* kHint = "Canvas/UI_Main/m_PromptAnim_Obj/Hint";

class AimHintTest : public GameSceneTest {
 protected:
  // The line that shows, by its key; "" when none does.
  std::string ShownLine() const {
    GameObject* hint = Find(kHint);
    if (!hint || !hint->activeInHierarchy()) return "";
    std::string key;
    for (int i = 0; i < hint->childCount(); ++i)
      if (GameObject* c = hint->GetChild(i); c->activeSelf() && c->GetComponent<TextNode>()) {
        EXPECT_TRUE(key.empty()) << "two lines at once";
        key = c->name();
      }
    return key;
  }
  // A new game at `level` of `mode` with weapon `weapon` equipped, started from the home view and
  // past the moment its HUD is set up.
  void PlayLevel(int level, int mode, int weapon) {
    TearDown();
    SetUp();
    UserData::SetRecentLevel(level);
    UserData::SetRecentMode(mode);
    UserData::SetWeapon(weapon, 1);
    UserData::SetRecentWeapon(weapon);
    // Every aiming style's first-use hand already seen: only the first levels' teaching shows it.
    for (int s = 0; s < 3; ++s) UserData::SetIsPrompt(s, 1);
    StartPlay();
  }
};

TEST_F(AimHintTest, TheFirstTwoLevelsSayHowTheWeaponIsAimed) {
  struct Case {
    int level, mode, weapon;  // the first two levels equip their own weapons: the pistol, the bouncer
    const char* name;
    std::string line;  // "" for none
  };
  const Case cases[] = {
      {1, 1, 0, "level 1, the pistol", "txt_hint_hold"},
      {2, 1, 4, "level 2, the bouncer", "txt_hint_release"},
      {3, 1, 0, "level 3, the pistol", ""},
      {4, 1, 3, "level 4, the hammer", ""},
      {1, 2, 0, "the first challenge", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayLevel(c.level, c.mode, c.weapon);
    ASSERT_EQ(Game()->m_level_ID, c.level);
    ASSERT_NE(Game()->weaponObj, nullptr);
    ASSERT_EQ(Game()->weaponObj->GetComponent<WeaponController>()->id, c.weapon) << "the weapon equipped";
    EXPECT_EQ(ShownLine(), c.line);
    EXPECT_EQ(Shown(kPrompt), !c.line.empty()) << "the hand plays on the teaching levels only";
    if (c.line.empty()) continue;
    // In the player's language, above the aim line, and no catch for the finger.
    auto* text = Find(std::string(kHint) + "/" + c.line)->GetComponent<eng::Text>();
    EXPECT_EQ(text->text, Texts::GetTxt(c.line));
    EXPECT_FALSE(text->raycastTarget);
    const eng::Vec3 aimLine = Screen<MainScreen>(ScreenId::UI_Main)->promptAnimStartPos;
    EXPECT_GT(Find(kHint)->transform().position().y, aimLine.y + ui::RefToScreen(200));
    for (const eng::RaycastResult& hit : eng::EventSystem::RaycastAll(Find(kHint)->transform().position().xy()))
      EXPECT_EQ(hit.gameObject->Path().rfind(kHint, 0), std::string::npos) << hit.gameObject->Path() << " catches";
  }
}

TEST_F(AimHintTest, EachKindHasTheLineOfItsAim) {
  using WT = WeaponType;
  const std::pair<WT, std::string> cases[] = {
      {WT::Firearm, "txt_hint_hold"},     {WT::Note, "txt_hint_hold"},        {WT::BowArrow, "txt_hint_release"},
      {WT::Rebound, "txt_hint_release"},  {WT::Shuriken, "txt_hint_release"}, {WT::NBomb, "txt_hint_release"},
      {WT::Cannon, "txt_hint_throw"},     {WT::Hammer, "txt_hint_throw"},     {WT::YoYo, "txt_hint_throw"},
      {WT::Flame, "txt_hint_throw"},      {WT::Flash, "txt_hint_throw"},      {WT::BlackHole, "txt_hint_throw"},
      {WT::AirSupport, "txt_hint_throw"}, {WT::Aerolite, "txt_hint_throw"},   {WT::Lottomr, ""},
  };
  for (const auto& [type, key] : cases) EXPECT_EQ(AimHint::LineKey(type), key) << static_cast<int>(type);
}

TEST_F(AimHintTest, TheLineFollowsTheLanguageAndGoesWithTheHandAtTheFirstTouch) {
  PlayLevel(1, 1, 0);
  Texts::SetLang(static_cast<int>(Lang::Russian));
  auto* text = Find(std::string(kHint) + "/txt_hint_hold")->GetComponent<eng::Text>();
  EXPECT_EQ(text->text, Texts::GetTxt("txt_hint_hold"));
  EXPECT_NE(text->text, "Pull back and hold to fire");
  // The finger goes down on the aim line: hand and line go.
  const eng::Vec3 aimLine = Screen<MainScreen>(ScreenId::UI_Main)->promptAnimStartPos;
  eng::Input::InjectPress(aimLine.xy());
  Frames(2);
  eng::Input::InjectRelease();
  Frames(2);
  EXPECT_FALSE(Shown(kPrompt));
  EXPECT_EQ(ShownLine(), "");
}

}  // namespace
}  // namespace stest
