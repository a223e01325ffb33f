// The achievements screen and its toast: one row per tier with its progress held at the threshold,
// the claim buttons (the free first claim, videos for the rest, claimed tiers for good), gold, key
// and weapon rewards with their flights and the key cap, the toast's five seconds (held and resumed
// by the tutorial, a tap opens the screen), and the way back with its interstitial. Pictures of the
// list and the toast are saved for a look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "config/decimal_text.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "platform/window/window.h"
#include "screens/dialogs.h"
#include "screens/achievements_screen.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"
#include "ui/ui_helpers.h"
#include "ui/widgets.h"

namespace stest {
namespace {

const std::string kScreen = "Canvas/UI_Achieve";
const std::string kList = "Canvas/UI_Achieve/View/m_Achieve_List";
const std::string kToast = "Canvas/UI_AchievePrompt/m_AchievePrompt_Item_Obj";

AchieveData Achievement(int id, const std::string& target, const std::string& reward, const std::string& rewardnum,
                        const std::string& badge = "UI/Badges/blocks") {
  AchieveData a;
  a.id = id;
  a.name = "Test " + std::to_string(id);
  a.info = "txt_achieve_info_1";
  a.type = "test" + std::to_string(id);
  a.target = target;
  a.reward = reward;
  a.rewardnum = rewardnum;
  a.tagSprite = badge;
  return a;
}

class AchieveTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (HasFatalFailure()) return;
    shipped = ConfigTables::achieveConfig;
  }
  void TearDown() override {
    ConfigTables::achieveConfig = shipped;
    GameSceneTest::TearDown();
  }
  void Use(std::vector<AchieveData> achieves) { ConfigTables::achieveConfig.achieves = std::move(achieves); }
  MainScreen* Main() const { return MainScreen::instance; }
  AchievementsScreen* Achieve() const { return Screen<AchievementsScreen>(ScreenId::UI_Achieve); }
  AchievementPrompt* Toast() const { return Screen<AchievementPrompt>(ScreenId::UI_AchievePrompt); }

  // From the home view through its achievements button; the rows bind their buttons as they start.
  AchievementsScreen* Open() {
    if (UIManager::CurUIID() != ScreenId::UI_Main || !Shown("Canvas/UI_Main")) ToHome();
    Press("Canvas/UI_Main/m_Achieve_Btn_Obj");
    Frames(1);
    return Achieve();
  }
  void Reopen() {
    Press(kScreen + "/m_Return_Btn_Obj");
    Open();
  }
  std::string RowPath(int i) const { return kList + "/Item_" + std::to_string(i); }
  AchievementItem* Row(int i) const { return Achieve()->Row(i); }
  void Claim(int row) { Press(RowPath(row) + "/m_DrawAward_Btn_Obj"); }
  int Coins() const {
    GameObject* screen = Find(kScreen);
    int n = 0;
    for (int i = 0; i < screen->childCount(); ++i) n += screen->GetChild(i)->GetComponent<Gold_Anim>() != nullptr;
    return n;
  }
  double Gold() const { return DecimalText::Parse(UserData::GetGold()).value_or(-1); }

  AchieveConfig shipped;
};

// Every object the screens name by member is set and carries the member's name, so driver paths
// such as Canvas/UI_Achieve/View/m_Achieve_List/Item_3/m_DrawAward_Btn_Obj hold.
TEST_F(AchieveTest, ObjectsNamedByMembersCarryTheMembersName) {
  auto name = [](const auto& ref) -> std::string {
    if (!ref) return "(not set)";
    if constexpr (std::is_base_of_v<eng::Component, std::remove_pointer_t<decltype(ref.get())>>)
      return ref->gameObject()->name();
    else
      return ref->name();
  };
  AchievementsScreen* a = Achieve();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(name(a->m_Achieve_List), "m_Achieve_List");
  EXPECT_EQ(name(a->m_Return_Btn_Obj), "m_Return_Btn_Obj");
  EXPECT_EQ(name(a->m_Achieve_Scroll), "View");
  EXPECT_EQ(a->goldpage.get(), UIManager::GetGoldPage());
  auto* r = a->m_Achieve_List->GetChild(0)->GetComponent<AchievementItem>();
  ASSERT_NE(r, nullptr);
  const std::vector<std::pair<std::string, std::string>> row = {
      {name(r->m_Tag_Img), "m_Tag_Img"},
      {name(r->m_TagNum_Img), "m_TagNum_Img"},
      {name(r->m_AchieveInfo_Text), "m_AchieveInfo_Text"},
      {name(r->m_Achieve_Slider), "m_Achieve_Slider"},
      {name(r->m_AchieveProgress_Text), "m_AchieveProgress_Text"},
      {name(r->m_Award_Obj), "m_Award_Obj"},
      {name(r->m_Weapon_Img), "m_Weapon_Img"},
      {name(r->m_Award_Img), "m_Award_Img"},
      {name(r->m_AwardNum_Text), "m_AwardNum_Text"},
      {name(r->m_DrawAward_Btn_Obj), "m_DrawAward_Btn_Obj"},
      {name(r->m_FreeDrawAward_Btn_Obj), "m_FreeDrawAward_Btn_Obj"},
      {name(r->m_Effect_Obj), "m_Effect_Obj"},
      {name(r->m_Tick_Img_Obj), "m_Tick_Img_Obj"},
  };
  for (const auto& [got, want] : row) EXPECT_EQ(got, want);
  AchievementPrompt* t = Toast();
  ASSERT_NE(t, nullptr);
  const std::vector<std::pair<std::string, std::string>> toast = {
      {name(t->m_AchievePrompt_Item_Obj), "m_AchievePrompt_Item_Obj"},
      {name(t->m_Tag_Img), "m_Tag_Img"},
      {name(t->m_TagNum_Img), "m_TagNum_Img"},
      {name(t->m_Achieve_Info_Text), "m_Achieve_Info_Text"},
      {name(t->m_Achieve_Slider), "m_Achieve_Slider"},
      {name(t->m_AchieveProgress_Text), "m_AchieveProgress_Text"},
      {name(t->m_Tick_Img_Obj), "m_Tick_Img_Obj"},
      {name(t->m_Close_Btn_Obj), "m_Close_Btn_Obj"},
  };
  for (const auto& [got, want] : toast) EXPECT_EQ(got, want);
  EXPECT_EQ(t->goldpage.get(), nullptr) << "the toast leaves the wallet bar alone";
}

TEST_F(AchieveTest, OneRowPerTierWithProgressHeldAtTheThreshold) {
  // Thresholds 10, 50 and 100 at progress 60; then an achievement without a badge of its own whose
  // first tier carries no reward.
  Use({Achievement(7, "10/50/100", "1/2/3", "35/2/15"), Achievement(8, "1/2", "0/1", "0/6", "")});
  UserData::SetAchieveProgress(7, 60);
  UserData::SetAchieveProgress(8, 1);
  AchievementsScreen* a = Open();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(Find(kList)->childCount(), 5);
  EXPECT_EQ(AchievementsScreen::RowCount(), 5);

  struct Case {
    int row, achievement, tier, target, awardType;
    const char* awardNum;
    const char* text;
    float bar;
    bool claimable, button, tick;
  };
  const Case cases[] = {
      {0, 7, 0, 10, 1, "35", "10 / 10", 10, true, true, false},
      {1, 7, 1, 50, 2, "2", "50 / 50", 50, true, true, false},
      {2, 7, 2, 100, 3, "15", "60 / 100", 60, false, true, false},
      // Nothing to claim on a tier without a reward: no button, the tick once reached.
      {3, 8, 0, 1, 0, "0", "1 / 1", 1, false, false, true},
      {4, 8, 1, 2, 1, "6", "1 / 2", 1, false, true, false},
  };
  auto check = [&](Case c, bool claimed) {
    SCOPED_TRACE("row " + std::to_string(c.row) + (claimed ? ", claimed" : ""));
    if (claimed) c.claimable = c.button = false, c.tick = true;
    AchievementItem* r = Row(c.row);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->itemID, c.row);
    EXPECT_EQ(r->achieveData.id, c.achievement);
    EXPECT_EQ(r->targetID, c.tier);
    EXPECT_EQ(r->target, c.target);
    EXPECT_EQ(r->awardType, c.awardType);
    EXPECT_EQ(r->awardNum, c.awardNum);
    EXPECT_EQ(r->m_AchieveProgress_Text->text, c.text);
    EXPECT_FLOAT_EQ(r->m_Achieve_Slider->value(), c.bar);
    EXPECT_FLOAT_EQ(r->m_Achieve_Slider->maxValue(), static_cast<float>(c.target));
    EXPECT_EQ(ui::GetText(r->m_TagNum_Img.get()), std::to_string(c.tier + 1));
    EXPECT_EQ(r->m_AchieveInfo_Text->text, Texts::GetTxt("txt_achieve_info_1"));
    EXPECT_EQ(r->isDraw, c.claimable);
    EXPECT_EQ(r->m_DrawAward_Btn_Obj->activeSelf(), c.button);
    EXPECT_EQ(r->m_Tick_Img_Obj->activeSelf(), c.tick);
    EXPECT_EQ(r->m_Effect_Obj->activeSelf(), c.claimable);
    EXPECT_EQ(r->m_Award_Obj->activeSelf(), c.awardType != 0);
    EXPECT_FALSE(r->m_FreeDrawAward_Btn_Obj->activeSelf()) << "only achievement 0 has the free claim";
    if (c.button) {
      EXPECT_EQ(ui::GetSprite(r->m_DrawAward_Btn_Obj.get()), Main()->m_Btn_Sprites[c.claimable ? 4 : 0]);
    }
  };
  for (const Case& c : cases) check(c, false);

  // The reward shown: gold and keys by icon and amount, a weapon by its picture alone.
  AchievementItem* gold = Row(0);
  EXPECT_EQ(ui::GetSprite(gold->m_Award_Img.get()), Main()->m_Award_Sprites[0]);
  EXPECT_EQ(gold->m_AwardNum_Text->text, "35");
  EXPECT_FALSE(gold->m_Weapon_Img->activeSelf());
  EXPECT_EQ(ui::GetSprite(Row(1)->m_Award_Img.get()), Main()->m_Award_Sprites[1]);
  AchievementItem* weapon = Row(2);
  EXPECT_TRUE(weapon->m_Weapon_Img->activeSelf());
  EXPECT_FALSE(weapon->m_Award_Img->activeSelf());
  EXPECT_EQ(ui::GetSprite(weapon->m_Weapon_Img.get()), GameAssets::LoadSprite(ConfigTables::GetWeaponData(15)->sprite));
  EXPECT_EQ(weapon->m_AwardNum_Text->text, "");
  // The badge; the achievement without one keeps the picture its row had.
  auto badge = GameAssets::LoadSprite("UI/Badges/blocks");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(ui::GetSprite(Row(0)->m_Tag_Img.get()), badge);
  EXPECT_EQ(ui::GetSprite(Row(3)->m_Tag_Img.get()), badge);

  // A tier without a reward does nothing when its (hidden) button is pressed anyway.
  Row(3)->OnClick_DrawAward_Btn();
  EXPECT_FALSE(UserData::IsDrawAchieve(8, 0));

  // Rows are rebuilt from the store at every opening, and no row is added twice.
  UserData::SetAchieveIsDraw(7, 1, 1);
  Reopen();
  EXPECT_EQ(Find(kList)->childCount(), 5);
  for (const Case& c : cases) check(c, c.row == 1);
}

TEST_F(AchieveTest, AClaimNeedsAReachedTierAndAPaidVideo) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  UserData::SetAchieveProgress(7, 60);
  auto ads = InstallAds();
  ads->payAtOnce = false;
  Open();
  const double before = Gold();

  Claim(2);  // 60 of 100: not reached
  EXPECT_TRUE(ads->shown.empty());
  EXPECT_FALSE(Shown("Canvas/UI_Prompt"));
  EXPECT_FALSE(UserData::IsDrawAchieve(7, 2));

  // Two taps before the video pays: two requests, one reward.
  Claim(0);
  Claim(0);
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"AchieveAwawd_7", "AchieveAwawd_7"}));
  EXPECT_FALSE(UserData::IsDrawAchieve(7, 0)) << "nothing before the video has paid";
  EXPECT_TRUE(Row(0)->isDraw);
  ads->held[0]();
  ads->held[1]();
  EXPECT_FALSE(Row(0)->isDraw);
  EXPECT_TRUE(Shown(RowPath(0) + "/m_Tick_Img_Obj"));
  EXPECT_FALSE(Shown(RowPath(0) + "/m_DrawAward_Btn_Obj"));
  Run(1.0);
  EXPECT_TRUE(UserData::IsDrawAchieve(7, 0)) << "stored with the gold when it landed";
  EXPECT_DOUBLE_EQ(Gold(), before + 35);

  // A video that never pays grants nothing and the tier stays claimable.
  Claim(1);
  ASSERT_EQ(ads->held.size(), 3u);
  Run(2.0);
  EXPECT_FALSE(UserData::IsDrawAchieve(7, 1));
  EXPECT_TRUE(Row(1)->isDraw);
  EXPECT_DOUBLE_EQ(Gold(), before + 35);

  // No video to watch: the player is told, nothing is claimed.
  ads->ready = false;
  Claim(1);
  EXPECT_TRUE(Shown("Canvas/UI_Prompt"));
  EXPECT_EQ(Screen<PromptDialog>(ScreenId::UI_Prompt)->m_Prompt_Text->text, "No video right now");
  EXPECT_FALSE(UserData::IsDrawAchieve(7, 1));
}

TEST_F(AchieveTest, TheFirstTierOfAchievementZeroIsAFreeClaim) {
  Use({Achievement(0, "3/10", "1/1", "500/700", "UI/Badges/level")});
  UserData::SetAchieveProgress(0, 12);
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "a video loaded" : "no video loaded");
    auto ads = InstallAds();
    ads->ready = video;
    UserData::SetAchieveIsDraw(0, 0, 0);
    Open();
    // Only the free button on tier 0; tier 1 of the same achievement is claimed by video as usual.
    EXPECT_TRUE(Shown(RowPath(0) + "/m_FreeDrawAward_Btn_Obj"));
    EXPECT_FALSE(Shown(RowPath(0) + "/m_DrawAward_Btn_Obj"));
    EXPECT_TRUE(Shown(RowPath(1) + "/m_DrawAward_Btn_Obj"));
    EXPECT_FALSE(Shown(RowPath(1) + "/m_FreeDrawAward_Btn_Obj"));
    const double before = Gold();

    Press(RowPath(0) + "/m_FreeDrawAward_Btn_Obj");
    Run(0.45);
    EXPECT_FALSE(UserData::IsDrawAchieve(0, 0)) << "the claim comes 0.5 s after the tap";
    Press(RowPath(0) + "/m_FreeDrawAward_Btn_Obj");  // a second tap on the way claims nothing more
    Run(0.1);
    EXPECT_FALSE(Row(0)->isDraw) << "claimed on the screen";
    EXPECT_EQ(ads->shown, video ? std::vector<std::string>{"AchieveAwawd_0"} : std::vector<std::string>{});
    EXPECT_FALSE(Shown(RowPath(0) + "/m_FreeDrawAward_Btn_Obj"));
    EXPECT_TRUE(Shown(RowPath(0) + "/m_Tick_Img_Obj"));
    Run(1.0);
    EXPECT_TRUE(UserData::IsDrawAchieve(0, 0)) << "stored with the gold when it landed";
    EXPECT_DOUBLE_EQ(Gold(), before + 500);
    EXPECT_FALSE(UserData::IsDrawAchieve(0, 1));
    Press(kScreen + "/m_Return_Btn_Obj");
  }
}

TEST_F(AchieveTest, RewardsFlyToTheWalletAndKeysStayCappedAtThree) {
  Use({Achievement(7, "1/2/3/4", "1/2/2/3", "35/2/5/15")});
  UserData::SetAchieveProgress(7, 4);
  auto ads = InstallAds();
  std::vector<std::pair<std::string, std::string>> booked;
  UserDataLinks::Get().OnStatistic_EveryDay_GetGold = [&](const std::string& num, const std::string& name) {
    booked.emplace_back(num, name);
  };
  struct Case {
    int row, keysHeld, coins;
    double gold;
    int keysAfter;
  };
  // 35 gold: four coins. Keys: one effect per key, uncapped, while the count stops at three.
  for (const Case& c : {Case{0, 0, 4, 35, 0}, Case{1, 2, 2, 0, 3}, Case{2, 0, 5, 0, 3}}) {
    SCOPED_TRACE("row " + std::to_string(c.row));
    UserData::SetKey(c.keysHeld);
    Open();
    const double before = Gold();
    booked.clear();
    Claim(c.row);
    EXPECT_EQ(Coins(), c.coins);
    // In the air: nothing stored yet, neither the reward nor the claim (a game killed now keeps the
    // tier to claim again), and the row already shows it claimed.
    Run(0.85);
    EXPECT_DOUBLE_EQ(Gold(), before);
    EXPECT_EQ(UserData::GetKey(), c.keysHeld);
    EXPECT_FALSE(UserData::IsDrawAchieve(7, c.row)) << "claimed before it was paid";
    EXPECT_FALSE(Row(c.row)->isDraw) << "still offered during the flight";
    Run(0.1);
    EXPECT_DOUBLE_EQ(Gold(), before + c.gold);
    EXPECT_EQ(UserData::GetKey(), c.keysAfter);
    EXPECT_TRUE(UserData::IsDrawAchieve(7, c.row));
    if (c.gold > 0) {
      EXPECT_EQ(booked, (std::vector<std::pair<std::string, std::string>>{{"35", "Achieve_7"}}));
    }
    Run(1.0);  // the coins have landed and gone
    Press(kScreen + "/m_Return_Btn_Obj");
  }

  // A weapon: owned at once, shown by the gain dialog, and equipped.
  Open();
  Claim(3);
  EXPECT_TRUE(UserData::IsHasWeapon(15));
  EXPECT_TRUE(Shown("Canvas/UI_Gain"));
  EXPECT_EQ(UserData::GetRecentWeapon(), 15);
  EXPECT_TRUE(Shown(RowPath(3) + "/m_Tick_Img_Obj"));
  EXPECT_EQ(Coins(), 0);
  // Closing the dialog gives the list back, still open below it (the back key then leaves the list).
  Run(2.0);
  Press("Canvas/UI_Gain/Card/m_Return_Btn");
  EXPECT_FALSE(Shown("Canvas/UI_Gain"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Achieve);
}

TEST_F(AchieveTest, LeavingDuringAFlightPaysAtOnce) {
  Use({Achievement(7, "1/2", "1/2", "35/1")});
  UserData::SetAchieveProgress(7, 2);
  InstallAds();
  Open();
  UserData::SetKey(0);
  const double before = Gold();
  Claim(0);
  Claim(1);
  Press(kScreen + "/m_Return_Btn_Obj");
  EXPECT_DOUBLE_EQ(Gold(), before + 35);
  EXPECT_EQ(UserData::GetKey(), 1);
  EXPECT_TRUE(UserData::IsDrawAchieve(7, 0) && UserData::IsDrawAchieve(7, 1)) << "paid, so claimed";
  Run(1.5);
  EXPECT_DOUBLE_EQ(Gold(), before + 35) << "and not a second time";
  EXPECT_EQ(UserData::GetKey(), 1);
  // Back on the list, both tiers stay claimed and offer nothing more.
  Open();
  EXPECT_FALSE(Row(0)->isDraw);
  EXPECT_FALSE(Row(1)->isDraw);
}

TEST_F(AchieveTest, AReachedTierOpensTheToastForFiveSeconds) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  ToHome();
  Achievements::AddProgress("test7", 12);
  AchievementPrompt* t = Toast();
  ASSERT_TRUE(t && t->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_AchievePrompt);
  EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), t->gameObject()) << "drawn above every screen";
  EXPECT_EQ(t->m_AchieveProgress_Text->text, "10 / 10") << "held at the target";
  EXPECT_FLOAT_EQ(t->m_Achieve_Slider->value(), 10);
  EXPECT_EQ(t->m_Achieve_Info_Text->text, Texts::GetTxt("txt_achieve_info_1"));
  EXPECT_EQ(ui::GetText(t->m_TagNum_Img.get()), "1");
  EXPECT_EQ(ui::GetSprite(t->m_Tag_Img.get()), GameAssets::LoadSprite("UI/Badges/blocks"));
  EXPECT_TRUE(t->m_Tick_Img_Obj->activeSelf());

  Run(2.0);
  // The next tier reached while it shows: the toast tells of it and counts from 0 again.
  Achievements::AddProgress("test7", 40);
  EXPECT_EQ(t->m_AchieveProgress_Text->text, "50 / 50");
  EXPECT_EQ(ui::GetText(t->m_TagNum_Img.get()), "2");
  Run(4.9);
  EXPECT_TRUE(Shown("Canvas/UI_AchievePrompt"));
  Run(0.15);
  EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  Achievements::AddProgress("test7", 0);
  EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt")) << "each tier is announced once";
}

TEST_F(AchieveTest, TheTutorialCanHoldTheToastsTimer) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  ToHome();
  struct Case {
    double holdAt, heldFor, closesAfter;  // seconds; heldFor 0: never held
  };
  for (const Case& c : {Case{0, 0, 5}, Case{2, 6, 3}, Case{4.5, 1, 0.5}}) {
    SCOPED_TRACE("held at " + std::to_string(c.holdAt));
    Achievements::AddProgress("test7", 50);  // the next tier each time
    ASSERT_TRUE(Shown("Canvas/UI_AchievePrompt"));
    if (c.heldFor > 0) {
      Run(c.holdAt);
      AchievementPrompt::instance->IsStart_False();
      Run(c.heldFor);
      EXPECT_TRUE(Shown("Canvas/UI_AchievePrompt"));
      AchievementPrompt::instance->IsStart_True();
    }
    Run(c.closesAfter - 0.1);
    EXPECT_TRUE(Shown("Canvas/UI_AchievePrompt"));
    Run(0.15);
    EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt"));
  }
}

TEST_F(AchieveTest, TappingTheToastOpensTheScreenAndItsCloseButtonDoesNot) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  ToHome();
  Achievements::AddProgress("test7", 10);
  Frames(1);
  Press(kToast + "/m_Close_Btn_Obj");
  EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt"));
  EXPECT_FALSE(Shown(kScreen));

  Achievements::AddProgress("test7", 40);
  Frames(1);
  Press(kToast);
  EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt"));
  ASSERT_TRUE(Shown(kScreen));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Achieve);
  EXPECT_TRUE(Row(1)->isDraw) << "the rows show the tier just reached";
}

TEST_F(AchieveTest, TheToastGivesTheCurrentScreenBackWhenItGoes) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  ToHome();
  UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);
  Achievements::AddProgress("test7", 10);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_AchievePrompt);
  Run(2.0);
  Achievements::AddProgress("test7", 40);  // a second toast over the first keeps the screen below
  Run(5.1);
  EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook);

  // Through the toast to the achievements and back: the album is current again.
  Achievements::AddProgress("test7", 50);
  Frames(1);
  Press(kToast);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Achieve);
  Frames(1);
  Press(kScreen + "/m_Return_Btn_Obj");
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook);
  EXPECT_TRUE(Shown("Canvas/UI_Handbook"));
}

// The self-playing run got stuck here: a toast over the challenge chests outlived them, and when it
// went it made the closed chests current again, so the next level took no input.
TEST_F(AchieveTest, AToastThatOutlivesTheScreenBelowLeavesTheCurrentScreenAlone) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  ToHome();
  struct Case {
    const char* name;
    bool closeButton;  // the toast goes by its close button, else by its timer
    bool openAnother;  // another screen opens after the one below closed
    ScreenId expected;
  };
  const Case cases[] = {
      {"timer, result opened meanwhile", false, true, ScreenId::UI_Result},
      {"close button, result opened meanwhile", true, true, ScreenId::UI_Result},
      {"timer, nothing opened meanwhile", false, false, ScreenId::UI_Main},
  };
  int progress = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);
    Achievements::AddProgress("test7", progress);
    progress = progress == 10 ? 50 : 100;
    ASSERT_EQ(UIManager::CurUIID(), ScreenId::UI_AchievePrompt);
    UIManager::CloseUIByID(ScreenId::UI_Handbook);
    if (c.openAnother) UIManager::OpenUI(ScreenId::UI_Result, ScreenId::UI_None);
    if (c.closeButton) {
      Frames(1);
      Press("Canvas/UI_AchievePrompt/m_AchievePrompt_Item_Obj/m_Close_Btn_Obj");
    } else {
      Run(5.1);
    }
    EXPECT_FALSE(Shown("Canvas/UI_AchievePrompt"));
    EXPECT_EQ(UIManager::CurUIID(), c.expected);
    if (c.openAnother) UIManager::CloseUIByID(ScreenId::UI_Result);
    Frames(1);
  }
}

TEST_F(AchieveTest, LeavingAsksForAnInterstitialAndGivesTheWalletBackToTheMainScreen) {
  auto ads = InstallAds();
  Open();
  // Over the list the wallet bar shows gold, where the coins land.
  EXPECT_TRUE(Shown("Canvas/UI_Gold/Bar/m_Gold_Obj"));
  EXPECT_FALSE(Shown("Canvas/UI_Gold/Bar/m_Setting_Btn"));
  Press(kScreen + "/m_Return_Btn_Obj");
  EXPECT_EQ(ads->interstitials, std::vector<int>{StaticData::AD_CloseAchieveVar});
  EXPECT_FALSE(Shown(kScreen));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  EXPECT_FALSE(Shown("Canvas/UI_Gold/Bar/m_Gold_Obj"));
  EXPECT_TRUE(Shown("Canvas/UI_Gold/Bar/m_Setting_Btn"));

  // The back key leaves the same way.
  Open();
  EXPECT_TRUE(eng::BackHandlers::HandleBack());
  EXPECT_FALSE(Shown(kScreen));
  EXPECT_EQ(ads->interstitials.size(), 2u);
}

TEST_F(AchieveTest, TheListOpensAtTheFirstClaimableRow) {
  // The shipped achievements: 33 rows, far more than the view holds.
  UserData::SetAchieveProgress(4, 1);  // "Beat the clock", tier 0
  AchievementsScreen* a = Open();
  ASSERT_EQ(Find(kList)->childCount(), AchievementsScreen::RowCount());
  Frames(1);
  const int first = AchievementsScreen::RowCount() - 8;  // the first tier of achievement 4
  ASSERT_TRUE(Row(first)->isDraw);
  // The claimable row lies inside the view.
  eng::Rect view = Find("Canvas/UI_Achieve/View")->GetComponent<eng::RectTransform>()->ScreenRect();
  eng::Rect row = Find(RowPath(first))->GetComponent<eng::RectTransform>()->ScreenRect();
  EXPECT_GE(row.y, view.y);
  EXPECT_LE(row.y + row.h, view.y + view.h);
  // With nothing to claim the list starts at the top.
  UserData::SetAchieveIsDraw(4, 0, 1);
  Reopen();
  Frames(1);
  EXPECT_NEAR(a->m_Achieve_Scroll->verticalNormalizedPosition(), 1.f, 1e-3);
}

// ------------------------------------------------------------------------------------ pictures

using AchievePicturesTest = PicturesOf<AchieveTest>;

TEST_F(AchievePicturesTest, TheListAndTheToast) {
  // Level 12: the free first tier and the key tier are claimable, the rest still to come.
  UserData::SetAchieveProgress(0, 12);
  UserData::SetAchieveProgress(3, 2);
  UserData::SetGold("2450");
  Open();
  Run(0.5);
  Shot("achieve_list_free");
  // The free claim: its tick, and the coins on their way to the wallet.
  Press(RowPath(0) + "/m_FreeDrawAward_Btn_Obj");
  Run(0.85);
  Shot("achieve_list");
  Run(1.0);
  Press(kScreen + "/m_Return_Btn_Obj");
  Run(0.3);
  // A chest opened: the fifth reaches the first tier of "Open chests".
  Achievements::AddProgress("openGift", 3);
  Run(0.5);
  Shot("achieve_toast");
}

}  // namespace
}  // namespace stest

namespace stest {
namespace {

// A toast that comes up during a level (a tier reached by breaking blocks, after a relive) lies
// over the field: the player goes on aiming and firing under it.
TEST_F(AchieveTest, AToastOverALevelLeavesTheAimingFree) {
  Use({Achievement(7, "10/50/100", "1/1/1", "35/40/50")});
  StartPlay();
  Achievements::AddProgress("test7", 12);
  AchievementPrompt* t = Toast();
  ASSERT_TRUE(t && t->gameObject()->activeSelf());
  GameObject* line = Find("GameRoot/Player/Subline");
  ASSERT_NE(line, nullptr);
  eng::Vec3 at = cam->WorldToScreenPoint(line->transform().position());
  const int before = Game()->m_Buttle_Tra->childCount();
  // The level-1 pistol fires while the finger is held on the line and drawn back.
  eng::Input::InjectPress({at.x, at.y});
  Frames(1);
  eng::Input::InjectMove({at.x, at.y + 60});
  Run(0.6);
  eng::Input::InjectRelease();
  Frames(1);
  EXPECT_TRUE(t->gameObject()->activeSelf()) << "still within the toast's time";
  EXPECT_GT(Game()->m_Buttle_Tra->childCount() + Stage().fallNums, before) << "shots were fired under the toast";
}

}  // namespace
}  // namespace stest
