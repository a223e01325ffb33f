// The result screen: booking the level, the coins of the gold flight and the gold they bring, tripled
// gold for a video, the award-weapon bar (its persisted progress, its frame-by-frame animation, the
// weapon offered at 100), the challenge strip, the way on (next level or the key chests), and the
// checks 1.5 s after opening.
#include <gtest/gtest.h>

#include "config/decimal_text.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/wallet_bar.h"
#include "screens/chest_screens.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"
#include "ui/widgets.h"

namespace stest {
namespace {

// Wins levels with chosen takings, then steps game time and compares what the result screen shows
// with what the store holds. Win writes the stage's values and opens the screen; the award bar
// runs first, and after it the gold group's buttons can be pressed. A press stores the gold at
// once, while the wallet display and the move to the next level wait for the coins to land. Tests
// that win twice must therefore collect or go home in between, and the time steps sit just before
// and just after each expected change.
class ResultTest : public GameSceneTest {
 protected:
  // A level won with `gold` taken and `fallen` blocks broken.
  ResultScreen* Win(const std::string& gold, int fallen = 100) {
    Stage().gold = gold;
    Stage().fallNums = fallen;
    PlayLinks::Get().ShowWin();
    return Screen<ResultScreen>(ScreenId::UI_Result);
  }
  // The coins in flight are direct children of the result screen, so counting those with a
  // Gold_Anim is enough.
  int Coins(ResultScreen* r) const {
    int n = 0;
    for (int i = 0; i < r->gameObject()->childCount(); ++i)
      if (r->gameObject()->GetChild(i)->GetComponent<Gold_Anim>()) ++n;
    return n;
  }
  // Waits for the bar to finish and the gold group's buttons to show.
  void UntilGoldGroup(ResultScreen* r) {
    // The button counts as ready only when its parent group is active too. The limit of 1,800
    // frames turns a bar that never finishes into a failed assertion instead of an endless loop.
    for (int i = 0; i < 60 * 30 && !r->m_DrawAward_Btn->activeInHierarchy(); ++i) Frames(1);
    ASSERT_TRUE(r->m_DrawAward_Btn->activeInHierarchy());
  }
  // Gold that cannot be parsed reads as -1, so it does not pass for an empty purse.
  double Gold() const { return DecimalText::Parse(UserData::GetGold()).value_or(-1); }
  // What the wallet bar shows, and what it should show for `gold`.
  static std::string Wallet() { return WalletBar::instance ? WalletBar::instance->m_GoldNum_Text->text : "?"; }
  static std::string WalletFor(double gold) { return NumberForms::ShortForm(gold, 2); }
  // Every award weapon but `keep` owned.
  void OwnAwardWeaponsBut(int keep) {
    // A getType of 2 marks the weapons the award bar can give. Passing an id that no weapon has,
    // as -100 below, leaves nothing to win.
    for (const WeaponData& w : ConfigTables::weaponConfig.weapons)
      if (w.getType == 2 && w.id != keep) UserData::SetWeapon(w.id, 1);
  }
};

TEST_F(ResultTest, CoinsAreOnePerStartedTenAtMostTen) {
  struct Case {
    double amount;
    int coins;
  };
  // 25 makes two full tens and a started one, so 3 coins; 150 would make 15 and is held to 10. An
  // amount below 1 gives none, and neither does a negative one, while 1e12 must still come out as
  // 10.
  for (const Case& c : {Case{150, 10}, Case{25, 3}, Case{0, 0}, Case{0.5, 0}, Case{1, 1}, Case{10, 1}, Case{11, 2},
                        Case{99, 10}, Case{450, 10}, Case{1e12, 10}, Case{-20, 0}})
    EXPECT_EQ(gold_flight::CoinCount(c.amount), c.coins) << c.amount;
}

TEST_F(ResultTest, CollectingStoresTheGoldAsTheCoinsSetOffAndTheWalletCountsItWhenTheyLand) {
  struct Case {
    std::string gold;
    int coins;
  };
  // The cases share one game, so gold and level carry over from case to case; that is why both are
  // read again before each win.
  for (const Case& c : {Case{"150", 10}, Case{"25", 3}, Case{"0", 0}}) {
    SCOPED_TRACE(c.gold);
    if (UIManager::CurUIID() != ScreenId::UI_Main) ToHome();
    double before = Gold();
    int level = UserData::GetRecentLevel();
    ResultScreen* r = Win(c.gold);
    EXPECT_EQ(ui::GetText(r->m_DrawAward_Btn->GetChild(0)), NumberForms::ShortForm(c.gold, 2));
    UntilGoldGroup(r);
    Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
    EXPECT_EQ(Coins(r), c.coins);
    // A game that ends while the coins fly keeps the gold: it is in the store as they set off.
    EXPECT_EQ(Gold(), before + std::stod(c.gold)) << "stored as the flight starts";
    EXPECT_EQ(Wallet(), WalletFor(before)) << "the wallet counts it when the coins land";
    // At 0.85 s and again at 0.95 s the store must hold the same sum: adding the gold a second
    // time on landing would show here. The case of 0 gold has no coins, yet must move on in the
    // same time.
    Run(0.85);
    EXPECT_EQ(Gold(), before + std::stod(c.gold));
    Run(0.1);
    EXPECT_EQ(Gold(), before + std::stod(c.gold)) << "and it is stored once";
    EXPECT_EQ(Wallet(), WalletFor(before + std::stod(c.gold)));
    EXPECT_FALSE(r->gameObject()->activeSelf()) << "and the screen moves on by itself";
    EXPECT_EQ(UserData::GetRecentLevel(), level + 1);
    EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
    Run(0.5);
  }
}

TEST_F(ResultTest, TripledGoldNeedsAWatchedVideo) {
  ToHome();
  ResultScreen* r = Win("150");
  EXPECT_EQ(ui::GetText(r->m_DoubleDraw_Btn->GetChild(0)), NumberForms::ShortForm(450.0, 2));
  UntilGoldGroup(r);
  double before = Gold();
  // No ads are installed yet, so the press cannot lead to a reward.
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  EXPECT_EQ(Coins(r), 0) << "no video, no flight";
  EXPECT_TRUE(Shown("Canvas/UI_Prompt")) << "the player is told why";
  // Long enough for a flight to have landed, had one been started unseen. The claim must also be
  // open again, since the same button is pressed next.
  Run(2.1);
  EXPECT_EQ(Gold(), before);
  EXPECT_FALSE(r->isDrawArawd);

  // These ads pay within the press itself, so coins and stored gold can be checked without running
  // any time.
  auto ads = InstallAds();
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"DoubleDraw"}));
  EXPECT_EQ(Coins(r), 10);
  EXPECT_EQ(Gold(), before + 450) << "the tripled gold of the watched video is stored as its coins set off";
  EXPECT_EQ(Wallet(), WalletFor(before));
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  EXPECT_EQ(Coins(r), 10) << "once the flight began, neither button pays again";
  EXPECT_EQ(Gold(), before + 450);
  Run(1.0);
  EXPECT_EQ(Gold(), before + 450);
  EXPECT_EQ(Wallet(), WalletFor(before + 450));
}

// A video's reward comes a moment after it closes (0.5 s of game time); a tap meanwhile must not
// start a second video that pays nothing, nor collect the gold plainly.
TEST_F(ResultTest, ATapWhileTheTripledGoldIsOnItsWayStartsNoSecondVideo) {
  auto ads = InstallAds();
  // The reward callbacks are now kept in `held`, and the test decides when, or whether, each video
  // pays.
  ads->payAtOnce = false;
  ToHome();
  ResultScreen* r = Win("150");
  UntilGoldGroup(r);
  double before = Gold();
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  ASSERT_EQ(ads->shown.size(), 1u);
  // After 0.3 s the claim is still pending, so both buttons must stay without effect.
  Run(0.3);
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  EXPECT_EQ(ads->shown.size(), 1u) << "no second video for the same claim";
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  EXPECT_EQ(Coins(r), 0) << "nor the gold collected plainly meanwhile";
  ads->held[0]();
  EXPECT_EQ(Coins(r), 10);
  Run(1.0);
  EXPECT_EQ(Gold(), before + 450);

  // A video given up before it paid: a little later the player may try again.
  ToHome();
  r = Win("150");
  UntilGoldGroup(r);
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  ASSERT_EQ(ads->shown.size(), 2u);
  // By 1.1 s without a reward the claim has lapsed and the button works again, unlike at 0.3 s
  // above.
  Run(1.1);
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DoubleDraw_Btn");
  EXPECT_EQ(ads->shown.size(), 3u);
  // Index 2 is the third video; the callback of the second, given up, is never called.
  ads->held[2]();
  Run(1.0);
  // `before` dates from ahead of the first win, so two tripled claims of 450 make 900.
  EXPECT_EQ(Gold(), before + 900);
}

// The analytics hear of the finished stage as the screen opens, and of the video offer once it shows.
TEST_F(ResultTest, TheStageAndTheTripledGoldOfferAreReported) {
  auto analytics = StartReporter();
  ToHome();
  // The event's name is built from this field: 7 is reported as level_7.
  Stage().stageid = 7;
  ResultScreen* r = Win("150");
  EXPECT_EQ(analytics->Matching("Event/GameLevel/"), (std::vector<std::string>{"Event/GameLevel/level_7"}));
  EXPECT_TRUE(analytics->Matching("Analytics_Data/Show_Ad_Btn/").empty()) << "the bar runs first";
  UntilGoldGroup(r);
  EXPECT_EQ(analytics->Matching("Analytics_Data/Show_Ad_Btn/"),
            (std::vector<std::string>{"Analytics_Data/Show_Ad_Btn/DoubleDraw"}));
}

TEST_F(ResultTest, TheBarAtNinetyFivePlusTenOffersTheWeapon) {
  // The upper bound is not drawn, so 10 to 11 fixes the level's increment at exactly 10 and makes
  // the sums below predictable.
  for (LevelData& l : ConfigTables::levelConfig.levels)
    if (l.level == 1) l.minAwardProgress = 10, l.maxAwardProgress = 11;
  UserData::SetAwardWeaponProgress(95);
  auto analytics = StartReporter();
  ToHome();
  int award = UserData::GetAwardWeaponID();
  ASSERT_EQ(award, StaticData::startAwardWeaponID);
  ResultScreen* r = Win("300");
  // 95 + 10 is stored as 105, while the bar's end value is held to 100; the text and the fill
  // still start from the old 95.
  EXPECT_EQ(UserData::GetAwardWeaponProgress(), 105) << "stored uncapped at once";
  EXPECT_TRUE(r->isDrawWeapon);
  EXPECT_EQ(r->endAwardWeaponProgress, 100);
  EXPECT_EQ(r->m_AwardWeaponProgress_Text->text, "95%");
  EXPECT_FLOAT_EQ(r->m_AwardWeaponProgress_Img->fillAmount, 0.95f);
  EXPECT_EQ(r->m_AwardWeaponProgress_Img->sprite, GameAssets::LoadSprite(ConfigTables::GetWeaponData(award)->sprite));
  Run(0.95);
  EXPECT_EQ(r->curAwardWeaponProgress, 95) << "the bar stands still for the first second";
  // 1.1 s after opening the bar has covered its last five points, so the run itself takes at most
  // about a tenth of a second here.
  Run(0.15);
  EXPECT_EQ(r->curAwardWeaponProgress, 100);
  EXPECT_EQ(r->m_AwardWeaponProgress_Text->text, "100%");
  // The buttons follow the finished bar in a later frame, not in the same one.
  Frames(2);
  EXPECT_TRUE(r->m_Btn_List_0->activeSelf());
  EXPECT_EQ(analytics->Matching("Analytics_Data/Show_Ad_Btn/"),
            (std::vector<std::string>{"Analytics_Data/Show_Ad_Btn/FreeGetEquip"}));
  EXPECT_TRUE(r->m_Clam_Btn->activeSelf());
  EXPECT_FALSE(r->m_GlveUp_Btn->activeSelf());
  EXPECT_FALSE(r->m_Btn_List_1->activeSelf());
  Run(2.05);
  EXPECT_TRUE(r->m_GlveUp_Btn->activeSelf()) << "the way out comes 2 s later";

  // Claimed for a video: owned, shown, equipped, and the next award weapon starts from 0.
  auto ads = InstallAds();
  // Ads are installed only now, so `shown` holds this claim's video and nothing earlier.
  Press("Canvas/UI_Result/Card/m_Btn_List_0/m_Clam_Btn");
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"AwardWeapon"}));
  EXPECT_TRUE(UserData::IsHasWeapon(award));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Gain);
  EXPECT_EQ(Screen<GainDialog>(ScreenId::UI_Gain)->GetFromUiId(), ScreenId::UI_Result);
  EXPECT_EQ(UserData::GetRecentWeapon(), award);
  int next = UserData::GetAwardWeaponID();
  EXPECT_NE(next, award);
  EXPECT_EQ(ConfigTables::GetWeaponData(next)->getType, 2);
  // The 5 points above 100 are not carried over: the new bar holds the whole increment of 10, not
  // 105 - 100.
  EXPECT_EQ(UserData::GetAwardWeaponProgress(), 10) << "the new weapon's bar gets this level's increment";
  EXPECT_FALSE(r->m_Btn_List_0->activeSelf());
  EXPECT_TRUE(r->m_Btn_List_1->activeSelf());
}

TEST_F(ResultTest, GivingUpDrawsTheNextAwardWeapon) {
  // From 99 an increment of 1 already fills the bar, so the level's configured range need not be
  // fixed here.
  UserData::SetAwardWeaponProgress(99);
  ToHome();
  ResultScreen* r = Win("300");
  Run(1.2);
  ASSERT_TRUE(r->m_Btn_List_0->activeSelf());
  Run(2.1);
  // Read before the press, because giving up replaces the stored id at once.
  int award = UserData::GetAwardWeaponID();
  Press("Canvas/UI_Result/Card/m_Btn_List_0/m_GlveUp_Btn");
  EXPECT_FALSE(UserData::IsHasWeapon(award)) << "given up, not won";
  EXPECT_NE(UserData::GetAwardWeaponID(), award);
  EXPECT_FALSE(r->m_Btn_List_0->activeSelf());
  EXPECT_TRUE(r->m_Btn_List_1->activeSelf());
}

TEST_F(ResultTest, AWeaponObtainedElsewhereIsReplacedAndWithNoneLeftOnlyGoldShows) {
  ToHome();
  int award = UserData::GetAwardWeaponID();
  // It must be owned before the win: opening the screen is what notices this and draws another.
  UserData::SetWeapon(award, 1);  // won from a chest meanwhile
  ResultScreen* r = Win("120");
  EXPECT_NE(UserData::GetAwardWeaponID(), award);
  EXPECT_TRUE(r->m_AwardWeaponProgress_Obj->activeSelf());
  // Gives the bar time to finish, so that the collect button below can be pressed.
  Run(4);
  // Everything to win is owned: the draw finds nothing and the screen shows gold only.
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  Run(1.5);
  OwnAwardWeaponsBut(-100);
  r = Win("120");
  // -1 is the stored id when no award weapon is left; the bar is then hidden as a whole.
  EXPECT_EQ(UserData::GetAwardWeaponID(), -1);
  EXPECT_FALSE(r->m_AwardWeaponProgress_Obj->activeSelf());
  EXPECT_TRUE(r->m_Gold_Obj->activeSelf());
  EXPECT_EQ(ui::GetText(r->m_Gold_Obj->GetChild(1)), NumberForms::ShortForm("120", 2));
  UntilGoldGroup(r);
  EXPECT_FALSE(r->m_Btn_List_0->activeSelf());
}

TEST_F(ResultTest, AChallengeRunPaysByBlocksAndLeavesTheBarAlone) {
  ToHome();
  UserData::SetAwardWeaponProgress(40);
  // The mode is set in the store and in the running game alike, so both agree that this is a
  // challenge.
  UserData::SetRecentMode(2);
  Game()->m_mode_ID = 2;
  // The takings of 999 are a decoy: the pay must come from the 87 blocks alone.
  ResultScreen* r = Win("999", 87);
  EXPECT_EQ(r->award_gold, Economy::GetChallengeGold(87));
  EXPECT_EQ(UserData::GetAwardWeaponProgress(), 40);
  EXPECT_EQ(r->endAwardWeaponProgress, 40);
}

TEST_F(ResultTest, TheLevelIsBookedIntoTheAchievementsAndTotals) {
  ToHome();
  // A type without an achievement gives -1 both before and after, and the check for one more then
  // fails instead of passing unnoticed.
  auto progressOf = [](const std::string& type) {
    for (const AchieveData& a : ConfigTables::achieveConfig.achieves)
      if (a.type == type) return UserData::GetAchieveProgress(a.id);
    return -1;
  };
  int levelBefore = progressOf("level");
  Win("50", 321);
  EXPECT_EQ(progressOf("level"), levelBefore + 1);
  EXPECT_EQ(progressOf("destroyBlock"), 321);
  EXPECT_EQ(UserData::GetDestroyBlockSum(), 321);
}

TEST_F(ResultTest, TheChallengeStripCountsTheLevelsToTheNextChallenge) {
  ToHome();
  auto done = [](ResultScreen* r, int i) { return r->m_ChallengeProgress_Obj->GetChild(i)->GetChild(1)->activeSelf(); };
  auto bar = [](ResultScreen* r, int i) { return r->m_ChallengeProgress_Slider_List->GetChild(i); };
  // Winning level 7 gives progress 1: mark 0 and its bar stand complete on opening, mark 1 is
  // animated in, and mark 2 is the next one.
  UserData::SetRecentLevel(7);
  ResultScreen* r = Win("10");
  EXPECT_EQ(r->curChallengeProgress, 1);
  EXPECT_TRUE(done(r, 0));
  EXPECT_TRUE(bar(r, 0)->activeSelf());
  EXPECT_FLOAT_EQ(bar(r, 0)->GetComponent<eng::Slider>()->value(), 1.f);
  EXPECT_FALSE(done(r, 1)) << "mark 1 is stamped in";
  EXPECT_FALSE(bar(r, 1)->activeSelf());
  // The steps follow one another: by 0.55 s the mark is stamped and its bar appears, by 1.05 s
  // that bar is nearly full, and only then does the next mark pulse.
  Run(0.55);
  EXPECT_TRUE(done(r, 1));
  EXPECT_TRUE(bar(r, 1)->activeSelf());
  Run(0.5);
  EXPECT_NEAR(bar(r, 1)->GetComponent<eng::Slider>()->value(), 1.f, 0.02f);
  Run(0.1);
  EXPECT_GT(r->m_ChallengeProgress_Obj->GetChild(2)->transform().localScale().x, 1.01f) << "the next mark pulses";
  EXPECT_FALSE(done(r, 2));
  // The pulse must end at a scale of exactly 1, or the mark would stay enlarged.
  Run(1);
  EXPECT_FLOAT_EQ(r->m_ChallengeProgress_Obj->GetChild(2)->transform().localScale().x, 1.f);

  UntilGoldGroup(r);
  // The first screen has to be left through its own button before another level can be won.
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  Run(1.5);
  // At level 10 no mark or bar may show, even after the time in which level 7 had its mark
  // stamped.
  UserData::SetRecentLevel(10);
  r = Win("10");
  Run(1.5);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(done(r, i)) << i;
    EXPECT_FALSE(bar(r, i)->activeSelf()) << i;
  }
}

TEST_F(ResultTest, WithThreeKeysTheKeyChestsComeFirst) {
  ToHome();
  UserData::SetKey(3);
  ResultScreen* r = Win("40");
  // Read after the win and compared after the flight: with the chests in between, the level must
  // not have moved on yet.
  int level = UserData::GetRecentLevel();
  UntilGoldGroup(r);
  Press("Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn");
  Run(1.0);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_OpenGift);
  EXPECT_EQ(Screen<KeyChestScreen>(ScreenId::UI_OpenGift)->GetFromUiId(), ScreenId::UI_Result);
  EXPECT_TRUE(r->gameObject()->activeSelf()) << "the result screen waits below";
  EXPECT_EQ(UserData::GetRecentLevel(), level);
  // The last button group is already up, but both its buttons stay hidden while the chest screen
  // lies on top.
  EXPECT_TRUE(r->m_Btn_List_2->activeSelf());
  EXPECT_FALSE(r->m_Next_Btn->activeSelf());
  EXPECT_FALSE(r->m_OpenGift_Btn->activeSelf());
}

TEST_F(ResultTest, AfterOneAndAHalfSecondsTheInterstitialAndRatingAreAskedFor) {
  auto ads = InstallAds();
  UserData::SetRateOdds(1);  // the countdown runs out at this check
  ToHome();
  Win("40");
  // 1.45 s and then 1.55 s bracket the moment of the check, so asking too early fails as surely as
  // asking too late.
  Run(1.45);
  EXPECT_TRUE(ads->interstitials.empty());
  EXPECT_FALSE(Shown("Canvas/UI_Rate"));
  Run(0.1);
  EXPECT_EQ(ads->interstitials, (std::vector<int>{StaticData::AD_GameOverVar}));
  EXPECT_TRUE(Shown("Canvas/UI_Rate"));
  EXPECT_EQ(Screen<RateDialog>(ScreenId::UI_Rate)->GetFromUiId(), ScreenId::UI_Result);
}

}  // namespace
}  // namespace stest
