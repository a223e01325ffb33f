// The chest screens: the key-chest prize rule and its odds by third of the visit with the certain
// ninth chest, keys taken into the screen, gold chests and their flights, free keys for a video, the
// way on; the challenge chests with the free first chest, the videos for the rest and the odds of the
// second and third, and the way back to the result screen.
#include <gtest/gtest.h>

#include <set>

#include "config/decimal_text.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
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

class GiftTest : public GameSceneTest {
 protected:
  double Gold() const { return DecimalText::Parse(UserData::GetGold()).value_or(-1); }
  // Wins a level holding three keys and collects: the key chests open over the result screen.
  KeyChestScreen* ToKeyChests() {
    ToHome();
    UserData::SetKey(3);
    Stage().gold = "30";
    PlayLinks::Get().ShowWin();
    auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
    for (int i = 0; i < 600 && !r->m_DrawAward_Btn->activeInHierarchy(); ++i) Frames(1);
    r->OnClick_DrawAward_Btn();
    Run(1.0);
    Frames(1);  // the chests bind their buttons as they first start
    return Screen<KeyChestScreen>(ScreenId::UI_OpenGift);
  }
  // The challenge chests, as the challenge-over dialog opens them.
  ChallengeChestScreen* ToChallengeChests() {
    ToHome();
    PlayLinks::Get().OpenRelive();
    Frames(1);
    Press("Canvas/UI_Relive/Card/m_Skip_Btn_Obj");
    Frames(1);
    return Screen<ChallengeChestScreen>(ScreenId::UI_OpenGift_2);
  }
  GameObject* KeyChest(int i) { return Find("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_" + std::to_string(i)); }
  GameObject* ChallengeChest(int i) {
    return Find("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_" + std::to_string(i));
  }
  void CloseGainIfShown() {
    if (!Shown("Canvas/UI_Gain")) return;
    Run(1.6);
    Press("Canvas/UI_Gain/Card/m_Return_Btn");
  }
  int Coins(GameObject* screen) const {
    int n = 0;
    for (int i = 0; i < screen->childCount(); ++i) n += screen->GetChild(i)->GetComponent<Gold_Anim>() != nullptr;
    return n;
  }
  // The player's finger on the middle of the element at `path`: down and up a frame each, found by
  // the event system's hit test like any tap.
  void TapOn(const std::string& path) {
    GameObject* o = Find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on the screen";
    eng::Canvas::RefreshAll();
    eng::Vec2 at = o->GetComponent<eng::RectTransform>()->ScreenRect().center();
    eng::Input::InjectPress(at);
    Frames(1);
    eng::Input::InjectRelease();
    Frames(1);
  }
  // What the wallet bar shows.
  static std::string Wallet() { return WalletBar::instance ? WalletBar::instance->m_GoldNum_Text->text : "?"; }
  std::string WalletFor(double gold) const { return NumberForms::ShortForm(gold, 2); }
  static int GoldOn(GameObject* chest) {
    std::string t = ui::GetText(chest->GetChild(1)->GetChild(2)->GetChild(0));
    return t.rfind("+ ", 0) == 0 ? std::stoi(t.substr(2)) : -1;
  }
};

TEST_F(GiftTest, KeyChestOddsRiseByThirdsAndTheNinthIsCertain) {
  struct Case {
    int chest, draw;
    bool prize;
  };
  for (const Case& c :
       {Case{1, 0, true}, Case{1, 299, true}, Case{1, 300, false}, Case{3, 299, true}, Case{3, 300, false},
        Case{4, 1499, true}, Case{4, 1500, false}, Case{6, 1499, true}, Case{7, 4999, true}, Case{7, 5000, false},
        Case{8, 4999, true}, Case{8, 10000, false}, Case{9, 10000, true}})
    EXPECT_EQ(KeyChestScreen::ChestHoldsPrize(c.chest, c.draw), c.prize) << "chest " << c.chest << ", draw " << c.draw;
}

TEST_F(GiftTest, TheFirstVisitsPrizeIsTheHammerThenAWeightedKeyChestWeapon) {
  EXPECT_EQ(KeyChestScreen::DrawPrize(), StaticData::firstKeyLotto_WeaponID);
  UserData::AddKeyLottoNum(1);
  std::set<int> seen;
  for (int seed = 1; seed <= 60; ++seed) {
    eng::Random::Seed(seed);
    seen.insert(KeyChestScreen::DrawPrize());
  }
  std::set<int> keyChestWeapons;
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons)
    if (w.getType == 1) keyChestWeapons.insert(w.id);
  EXPECT_EQ(seen, keyChestWeapons);
  // An owned weapon is never the prize, not even on the first visit.
  UserData::SetKeyLottoNum(0);
  UserData::SetWeapon(StaticData::firstKeyLotto_WeaponID, 1);
  for (int seed = 1; seed <= 30; ++seed) {
    eng::Random::Seed(seed);
    EXPECT_NE(KeyChestScreen::DrawPrize(), StaticData::firstKeyLotto_WeaponID);
  }
  for (int id : keyChestWeapons) UserData::SetWeapon(id, 1);
  EXPECT_EQ(KeyChestScreen::DrawPrize(), -1);
}

TEST_F(GiftTest, AVisitSpendsTheStoredKeysOneGoldChestEach) {
  auto analytics = StartReporter();
  KeyChestScreen* g = ToKeyChests();
  ASSERT_TRUE(g && g->gameObject()->activeSelf());
  EXPECT_EQ(g->keyStartNum, 3);
  // The store holds the keys still in the screen, so a game that ends mid-visit keeps them.
  EXPECT_EQ(UserData::GetKey(), 3) << "the keys stay stored until spent";
  EXPECT_EQ(g->award_WeaponID, StaticData::firstKeyLotto_WeaponID);
  EXPECT_TRUE(g->m_Bottom_Tra_0->activeSelf());
  EXPECT_FALSE(g->m_Bottom_Tra_1->activeSelf());
  eng::Random::Seed(5);  // the first chest's draw misses the 3 % prize
  double before = Gold();
  Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_4");
  GameObject* chest = KeyChest(4);
  EXPECT_FALSE(chest->GetChild(0)->activeSelf());
  EXPECT_TRUE(chest->GetChild(1)->activeSelf());
  EXPECT_FALSE(ui::GetButton(chest)->interactable());
  ASSERT_FALSE(g->isGetSkill) << "seed 5 should give gold first";
  int amount = GoldOn(chest);
  EXPECT_GE(amount, 120);
  EXPECT_LE(amount, 190);
  EXPECT_EQ(amount % 10, 0);
  EXPECT_EQ(Coins(g->gameObject()), gold_flight::CoinCount(amount));
  EXPECT_EQ(g->keyStartNum, 2);
  EXPECT_EQ(UserData::GetKey(), 2) << "one key spent";
  // The gold is stored as the chest opens; the wallet counts it when the coins land.
  EXPECT_EQ(Gold(), before + amount) << "a game that ends while the coins fly keeps the gold";
  EXPECT_EQ(Wallet(), WalletFor(before));
  EXPECT_FALSE(g->m_Key_List->GetChild(2)->activeSelf());
  EXPECT_TRUE(g->m_Key_List->GetChild(1)->activeSelf());
  EXPECT_EQ(UserData::GetKeyLottoNum(), 1);
  g->OnLotteryProcess(4);  // an open chest does not open again
  EXPECT_EQ(g->keyStartNum, 2);
  Run(0.95);
  EXPECT_EQ(Gold(), before + amount);
  EXPECT_EQ(Wallet(), WalletFor(before + amount));

  Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_0");
  CloseGainIfShown();
  EXPECT_EQ(UserData::GetKey(), 1);
  Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_1");
  CloseGainIfShown();
  EXPECT_EQ(g->keyStartNum, 0);
  EXPECT_EQ(UserData::GetKey(), 0);
  EXPECT_FALSE(g->OpenGift(2)) << "no key, no chest";
  EXPECT_FALSE(g->m_Bottom_Tra_0->activeSelf());
  EXPECT_TRUE(g->m_Bottom_Tra_1->activeSelf());
  EXPECT_TRUE(g->m_FreeAddKey_Btn->activeSelf());
  EXPECT_FALSE(g->m_Return_Btn->activeSelf());
  Run(2.05);
  EXPECT_TRUE(g->m_Return_Btn->activeSelf()) << "the way out 2 s after the keys ran out";
  // Each chest opened is a key draw for the analytics (the third chest's key did not open a fourth),
  // and the free-keys offer is reported as it shows.
  EXPECT_EQ(analytics->Matching("Event/Lotton/"), std::vector<std::string>(3, "Event/Lotton/key"));
  EXPECT_EQ(analytics->Matching("Analytics_Data/Show_Ad_Btn/FreeAddKey"),
            (std::vector<std::string>{"Analytics_Data/Show_Ad_Btn/FreeAddKey"}));
}

TEST_F(GiftTest, FreeKeysOpenEveryChestAndTheNinthHoldsThePrize) {
  auto ads = InstallAds();
  KeyChestScreen* g = ToKeyChests();
  int weapons = 0, gains = 0;
  const double start = Gold();
  double won = 0;
  for (int i = 0; i < 9; ++i) {
    if (g->keyStartNum == 0) {
      // Taken while the last chest's coins are still flying: their gold must still arrive.
      Run(0.1);
      Press("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");
      EXPECT_EQ(g->keyStartNum, 3);
      EXPECT_EQ(UserData::GetKey(), 3);
      EXPECT_TRUE(g->m_Bottom_Tra_0->activeSelf());
      Run(1.0);
      EXPECT_EQ(Gold(), start + won) << "after chest " << i;
      EXPECT_EQ(Wallet(), WalletFor(start + won)) << "the wallet shows the gold of every chest opened";
    }
    bool before = g->isGetSkill;
    Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_" + std::to_string(i));
    if (!g->isGetSkill || before) won += GoldOn(KeyChest(i));
    if (g->isGetSkill && !before) {
      ++weapons;
      EXPECT_EQ(ui::GetSprite(KeyChest(i)->GetChild(1)->GetChild(3)), g->weaponSprite);
      EXPECT_FALSE(KeyChest(i)->GetChild(1)->GetChild(2)->activeSelf()) << "a weapon chest holds no gold";
    }
    if (Shown("Canvas/UI_Gain")) ++gains;
    CloseGainIfShown();
  }
  EXPECT_EQ(weapons, 1) << "one prize per visit, the ninth chest at the latest";
  EXPECT_EQ(gains, 1);
  EXPECT_TRUE(UserData::IsHasWeapon(StaticData::firstKeyLotto_WeaponID));
  EXPECT_EQ(UserData::GetRecentWeapon(), StaticData::firstKeyLotto_WeaponID) << "and it is equipped";
  EXPECT_EQ(UserData::GetKeyLottoNum(), 9);
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"FreeAddKey", "FreeAddKey"}));
  Run(1.0);
  EXPECT_EQ(Gold(), start + won);
  EXPECT_EQ(Wallet(), WalletFor(start + won));
  Frames(1);
  EXPECT_TRUE(g->m_Return_Btn->activeSelf()) << "all nine open: the way out at once";
  EXPECT_FALSE(g->m_FreeAddKey_Btn->activeSelf());

  // Leaving stores no keys and moves on to the next level.
  int level = UserData::GetRecentLevel();
  Press("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_Return_Btn");
  EXPECT_FALSE(g->gameObject()->activeSelf());
  EXPECT_FALSE(Shown("Canvas/UI_Result"));
  EXPECT_EQ(UserData::GetKey(), 0);
  EXPECT_EQ(UserData::GetRecentLevel(), level + 1);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
}

// A free-keys reward can arrive late (a video that paid only after a second one was started): it never
// gives more keys than chests are left to open, and with nothing left the way out shows.
TEST_F(GiftTest, LateFreeKeysNeverLeaveTheChestsWithoutAWayOut) {
  auto ads = InstallAds();
  ads->payAtOnce = false;
  KeyChestScreen* g = ToKeyChests();
  int next = 0;
  auto open = [&](int n) {
    for (int k = 0; k < n; ++k) {
      Press("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_" + std::to_string(next++));
      CloseGainIfShown();
    }
  };
  open(3);
  Run(0.1);
  Press("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");
  Run(1.1);  // the button takes taps again once the first reward's wait is over
  Press("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");  // the first reward is still to come
  ASSERT_EQ(ads->held.size(), 2u);
  ads->held[0]();
  open(3);
  Run(0.1);
  Press("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");
  ASSERT_EQ(ads->held.size(), 3u);
  ads->held[2]();
  EXPECT_EQ(g->keyStartNum, 3);
  open(2);
  ads->held[1]();  // the late reward, with one chest left
  EXPECT_EQ(g->keyStartNum, 1) << "no more keys than closed chests";
  EXPECT_EQ(UserData::GetKey(), 1);
  open(1);
  EXPECT_EQ(g->lottoSum, 9);
  EXPECT_EQ(g->keyStartNum, 0);
  ads->held[1]();  // and once more with nothing left to open
  EXPECT_EQ(g->keyStartNum, 0);
  EXPECT_EQ(UserData::GetKey(), 0);
  Frames(1);
  EXPECT_FALSE(g->m_Bottom_Tra_0->activeSelf());
  EXPECT_TRUE(g->m_Bottom_Tra_1->activeSelf());
  EXPECT_TRUE(g->m_Return_Btn->activeSelf()) << "the way out, at once";
  EXPECT_FALSE(g->m_FreeAddKey_Btn->activeSelf());
  Press("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_Return_Btn");
  EXPECT_FALSE(g->gameObject()->activeSelf());
}

// A video's reward comes a moment after it closes (0.5 s of game time). Meanwhile a tap on the same
// claim would start a second video watched for nothing, and leaving would take the reward to a visit
// already over: those taps do nothing until the reward has had time to land.
TEST_F(GiftTest, WhileFreeKeysAreOnTheirWayTheOutOfKeysBarTakesNoTap) {
  auto ads = InstallAds();
  ads->payAtOnce = false;
  KeyChestScreen* g = ToKeyChests();
  for (int i = 0; i < 3; ++i) {
    TapOn("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_" + std::to_string(i));
    CloseGainIfShown();
  }
  ASSERT_EQ(g->keyStartNum, 0);
  Run(2.1);
  ASSERT_TRUE(g->m_Return_Btn->activeInHierarchy());
  TapOn("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");
  ASSERT_EQ(ads->shown.size(), 1u);
  Run(0.3);
  for (const char* button : {"m_FreeAddKey_Btn", "m_Return_Btn", "m_FreeAddKey_Btn"}) {
    SCOPED_TRACE(button);
    TapOn(std::string("Canvas/UI_OpenGift/m_Bottom_Tra_1/") + button);
    EXPECT_EQ(ads->shown.size(), 1u) << "no second video for the same keys";
    EXPECT_TRUE(g->gameObject()->activeSelf()) << "and the visit goes on";
  }
  ads->held[0]();
  EXPECT_EQ(g->keyStartNum, 3);
  EXPECT_EQ(UserData::GetKey(), 3);
  EXPECT_TRUE(g->m_Bottom_Tra_0->activeSelf());

  // A video given up before it paid: a little later the player may try again, or leave.
  for (int i = 3; i < 6; ++i) {
    TapOn("Canvas/UI_OpenGift/m_OpenGift_List_Obj/Gift_" + std::to_string(i));
    CloseGainIfShown();
  }
  Run(2.1);
  TapOn("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");
  ASSERT_EQ(ads->shown.size(), 2u);
  Run(1.1);
  TapOn("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_FreeAddKey_Btn");
  EXPECT_EQ(ads->shown.size(), 3u);
  Run(1.1);
  TapOn("Canvas/UI_OpenGift/m_Bottom_Tra_1/m_Return_Btn");
  EXPECT_FALSE(g->gameObject()->activeSelf());
}

TEST_F(GiftTest, WhileAChallengeChestsVideoMayPayNoOtherVideoStartsAndTheWayBackWaits) {
  // Every challenge prize owned: each chest pays gold, and no weapon screen comes over the chests.
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons)
    if (w.getType == StaticData::challengeGiftAwardType) UserData::SetWeapon(w.id, 1);
  ChallengeChestScreen* g = ToChallengeChests();
  ASSERT_LT(g->award_WeaponID, 0);
  TapOn("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_1");
  ASSERT_EQ(g->openSum, 1);
  Run(1.0);
  auto ads = InstallAds();
  ads->payAtOnce = false;
  TapOn("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_0/m_FreeOpen_Btn");
  ASSERT_EQ(ads->shown.size(), 1u);
  Run(0.3);
  for (const char* button :
       {"m_OpenGift_List_Obj/Gift_0/m_FreeOpen_Btn", "m_OpenGift_List_Obj/Gift_2/m_FreeOpen_Btn", "m_Return_Btn_Obj"}) {
    SCOPED_TRACE(button);
    TapOn(std::string("Canvas/UI_OpenGift_2/") + button);
    EXPECT_EQ(ads->shown.size(), 1u) << "no second video while the first may still pay";
    EXPECT_TRUE(g->gameObject()->activeSelf()) << "and the chests stay";
  }
  ads->held[0]();
  EXPECT_EQ(g->openSum, 2);

  // A video given up before it paid: a little later the player may try again.
  Run(1.1);
  TapOn("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_2/m_FreeOpen_Btn");
  ASSERT_EQ(ads->shown.size(), 2u);
  Run(1.1);
  TapOn("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_2/m_FreeOpen_Btn");
  EXPECT_EQ(ads->shown.size(), 3u);
  ads->held[2]();
  EXPECT_EQ(g->openSum, 3);
  ASSERT_FALSE(Shown("Canvas/UI_Gain"));
  // Once the video has paid, the way back takes a tap at once.
  TapOn("Canvas/UI_OpenGift_2/m_Return_Btn_Obj");
  EXPECT_FALSE(g->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Result);
}

TEST_F(GiftTest, ChallengeChestOddsForTheSecondAndThird) {
  struct Case {
    int openedBefore, draw, prize;
    bool won, holds;
  };
  for (const Case& c : {Case{0, 0, 16, false, false}, Case{1, 0, 16, false, true}, Case{1, 3000, 16, false, true},
                        Case{1, 3001, 16, false, false}, Case{1, 0, -1, false, false}, Case{2, 9999, 16, false, true},
                        Case{2, 0, 16, true, false}, Case{2, 0, -1, false, false}, Case{5, 0, 17, false, true}})
    EXPECT_EQ(ChallengeChestScreen::ChestHoldsPrize(c.openedBefore, c.draw, c.prize, c.won), c.holds)
        << c.openedBefore << " opened, draw " << c.draw << ", prize " << c.prize << (c.won ? " won" : "");
}

TEST_F(GiftTest, TheFirstChallengeChestIsFreeAndTheOthersNeedAVideo) {
  auto analytics = StartReporter();
  ChallengeChestScreen* g = ToChallengeChests();
  ASSERT_TRUE(g && g->gameObject()->activeSelf());
  EXPECT_EQ(analytics->Matching("OpenUI/UI_ChallengeGift/"), (std::vector<std::string>{"OpenUI/UI_ChallengeGift/1"}));
  const AchieveData* challengeWin = nullptr;
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves)
    if (a.type == "challengeWin") challengeWin = &a;
  EXPECT_EQ(UserData::GetAchieveProgress(challengeWin->id), 1);
  ASSERT_GE(g->award_WeaponID, 0);
  EXPECT_EQ(ConfigTables::GetWeaponData(g->award_WeaponID)->getType, StaticData::challengeGiftAwardType);
  EXPECT_NE(g->award_WeaponID, UserData::GetAwardWeaponID());
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(ChallengeChest(i)->GetComponent<ChallengeChest>()->m_FreeOpen_Btn->activeSelf());

  double before = Gold();
  Press("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_1");
  int amount = GoldOn(ChallengeChest(1));
  EXPECT_GE(amount, 200);
  EXPECT_LE(amount, 270);
  EXPECT_EQ(g->openSum, 1);
  // The gold is stored as the chest opens, so a game that ends while the coins fly keeps it; the
  // wallet counts it when they land.
  EXPECT_EQ(Gold(), before + amount) << "stored as the flight starts";
  EXPECT_EQ(Wallet(), WalletFor(before));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(ui::GetButton(ChallengeChest(i))->interactable()) << i;
    EXPECT_EQ(ChallengeChest(i)->GetComponent<ChallengeChest>()->m_FreeOpen_Btn->activeSelf(), i != 1) << i;
  }
  Run(0.95);
  EXPECT_EQ(Gold(), before + amount) << "and stored once";
  EXPECT_EQ(Wallet(), WalletFor(before + amount));

  // No video: nothing opens and the player is told.
  Press("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_0/m_FreeOpen_Btn");
  EXPECT_EQ(g->openSum, 1);
  EXPECT_TRUE(Shown("Canvas/UI_Prompt"));
  Run(2.1);

  auto ads = InstallAds();
  int prize = g->award_WeaponID;
  Press("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_0/m_FreeOpen_Btn");
  EXPECT_EQ(g->openSum, 2);
  CloseGainIfShown();
  bool wonSecond = g->isGetSkill;
  Press("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_2/m_FreeOpen_Btn");
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"OpenGift_Challenge", "OpenGift_Challenge"}));
  EXPECT_TRUE(g->isGetSkill) << "the third chest holds the prize when the second did not";
  EXPECT_TRUE(UserData::IsHasWeapon(prize));
  EXPECT_TRUE(ChallengeChest(wonSecond ? 0 : 2)->GetChild(1)->GetChild(3)->activeSelf());
  EXPECT_FALSE(ChallengeChest(2)->GetComponent<ChallengeChest>()->m_FreeOpen_Btn->activeSelf());
  // The analytics hear of each chest a video opened and of the prize, with the chest it was in.
  EXPECT_EQ(analytics->Matching("Event/ChallengeGame/OpenGift"),
            std::vector<std::string>(2, "Event/ChallengeGame/OpenGift"));
  EXPECT_EQ(analytics->Matching("Event/ChallengeGame_GetWeapon/"),
            (std::vector<std::string>{"Event/ChallengeGame_GetWeapon/Weapon_" + std::to_string(prize),
                                      std::string("Event/ChallengeGame_GetWeapon/Gift_") + (wonSecond ? "0" : "2")}));
}

TEST_F(GiftTest, LeavingTheChallengeChestsPaysWhatIsInTheAirAndOpensTheResult) {
  ChallengeChestScreen* g = ToChallengeChests();
  double before = Gold();
  Press("Canvas/UI_OpenGift_2/m_OpenGift_List_Obj/Gift_0");
  int amount = GoldOn(ChallengeChest(0));
  Run(0.3);
  Press("Canvas/UI_OpenGift_2/m_Return_Btn_Obj");
  EXPECT_EQ(Gold(), before + amount) << "coins still flying are paid on leaving";
  Run(1);
  EXPECT_EQ(Gold(), before + amount) << "and only once";
  EXPECT_FALSE(g->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Result);
  EXPECT_EQ(Screen<ResultScreen>(ScreenId::UI_Result)->GetFromUiId(), ScreenId::UI_None);
}

}  // namespace
}  // namespace stest
