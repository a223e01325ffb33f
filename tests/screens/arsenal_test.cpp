// The arsenal: its pages by acquisition group with their dots and the pager, the owned and equipped
// marks, the lending time of try-out weapons, the buttons each page offers, the gold lottery (its
// price, its weighted draw, the hops of its light and what the draw books), equipping with its
// refusals, free gold for a video, and leaving (the interstitial check and the wallet bar). Pictures
// of its main states are saved for a look (PIXELSHOT_SHOT_DIR, else the test's temporary folder).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "config/decimal_text.h"
#include "platform/render/frame.h"
#include "platform/render/graphics.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#include "platform/window/window.h"
#include "screens/dialogs.h"
#include "screens/gold_flight.h"
#include "screens/arsenal_screen.h"
#include "screens/wallet_bar.h"
#include "tests/screens/screen_fixture.h"
#include "tests/screens/screen_pictures.h"
#include "ui/ui_helpers.h"
#include "ui/widgets.h"
#include "weapons/weapon_controller.h"

namespace stest {
namespace {

const std::string kRoot = "Canvas/UI_Arsenal";
const std::string kPages = kRoot + "/m_Arsenal_ScrollView_Obj/m_Arsenal_Content";

std::string SlotPath(int page, int slot) {
  return kPages + "/Page_" + std::to_string(page) + "/Item_" + std::to_string(slot);
}

class ArsenalTest : public GameSceneTest {
 protected:
  // Play started, then the HUD's arsenal button; one frame for the screen to bind its buttons.
  ArsenalScreen* OpenFromHud() {
    StartPlay();
    Press("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn");
    Frames(1);
    return Screen<ArsenalScreen>(ScreenId::UI_Arsenal);
  }
  // Opened again (ownership changed since): every opening rebuilds the pages.
  ArsenalScreen* Reopen() {
    UIManager::OpenUI(ScreenId::UI_Arsenal, ScreenId::UI_None);
    Frames(1);
    return Screen<ArsenalScreen>(ScreenId::UI_Arsenal);
  }
  GameObject* SlotObj(int page, int slot) const { return Find(SlotPath(page, slot)); }
  ArsenalSlot* Item(int page, int slot) const {
    GameObject* o = SlotObj(page, slot);
    return o ? o->GetComponent<ArsenalSlot>() : nullptr;
  }
  // The page and slot showing weapon `id`.
  std::pair<int, int> Where(int id) const {
    ArsenalScreen* a = ArsenalScreen::instance;
    for (int p = 0; a && p < a->pageSum; ++p)
      for (int s = 0; s < ArsenalScreen::kSlotsPerPage; ++s)
        if (ArsenalSlot* it = Item(p, s); it && it->gameObject()->activeSelf() && it->weaponID == id) return {p, s};
    return {-1, -1};
  }
  std::string PlateOf(GameObject* slot) const {
    auto pic = ui::GetSprite(slot);
    const auto& plates = ArsenalScreen::instance->m_Item_Sprites;
    for (size_t i = 0; i < plates.size(); ++i)
      if (pic == plates[i]) return std::vector<std::string>{"owned", "locked", "lit"}[i];
    return "?";
  }
  double Gold() const { return DecimalText::Parse(UserData::GetGold()).value_or(-1); }
  // What the wallet bar shows, and what it should show for `gold`.
  static std::string Wallet() { return WalletBar::instance ? WalletBar::instance->m_GoldNum_Text->text : "?"; }
  static std::string WalletFor(double gold) { return NumberForms::ShortForm(gold, 2); }
  static void Own(const std::vector<int>& ids) {
    for (int id : ids) UserData::SetWeapon(id, 1);
  }
  // The ids of the lottery weapons in table order (the first lottery page holds the first nine).
  static std::vector<int> LotteryIds() {
    std::vector<int> ids;
    for (const WeaponData& w : ConfigTables::weaponDic[0]) ids.push_back(w.id);
    return ids;
  }
  // Owns every weapon of the first lottery page but those in slots `keep`.
  static void OwnFirstPageBut(const std::set<int>& keep) {
    std::vector<int> ids = LotteryIds();
    for (int s = 0; s < ArsenalScreen::kSlotsPerPage; ++s)
      if (!keep.count(s)) UserData::SetWeapon(ids[s], 1);
  }
  int Coins(GameObject* screen) const {
    int n = 0;
    for (int i = 0; i < screen->childCount(); ++i) n += screen->GetChild(i)->GetComponent<Gold_Anim>() != nullptr;
    return n;
  }
  std::string PromptText() const { return Screen<PromptDialog>(ScreenId::UI_Prompt)->m_Prompt_Text->text; }
  void WaitFor(const std::function<bool()>& test, double limit) {
    double until = eng::Time::time() + limit;
    while (!test() && eng::Time::time() < until) Frames(1);
  }
};

// ------------------------------------------------------------------------------------------ pages

TEST_F(ArsenalTest, TheShippedTableFillsOnePageGroupPerWayOfWinningWithDotsAndMarks) {
  ArsenalScreen* a = OpenFromHud();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Arsenal);
  // 11 lottery weapons (9 + 2), 4 key-chest, 4 award, 3 try-out.
  EXPECT_EQ(a->pageType_List, (std::vector<int>{0, 0, 1, 2, 3}));
  ASSERT_EQ(a->pageSum, 5);
  for (int p = 0; p < 5; ++p) {
    EXPECT_TRUE(Shown(kRoot + "/m_Page_List/Dot_" + std::to_string(p))) << p;
    EXPECT_EQ(Find(kPages + "/Page_" + std::to_string(p))->GetComponent<ArsenalPage>()->getType, p < 2 ? 0 : p - 1);
  }
  for (int s = 0; s < 9; ++s) EXPECT_EQ(Shown(SlotPath(1, s)), s < 2) << "second lottery page, slot " << s;

  // Owned from the start: weapons 0 and 4; the pistol is the one equipped.
  ArsenalSlot* pistol = Item(0, 0);
  EXPECT_EQ(pistol->weaponID, 0);
  EXPECT_TRUE(pistol->isHas);
  EXPECT_EQ(PlateOf(pistol->gameObject()), "owned");
  EXPECT_TRUE(pistol->gameObject()->GetChild(0)->activeSelf());
  EXPECT_FALSE(pistol->gameObject()->GetChild(1)->activeSelf());
  EXPECT_TRUE(pistol->gameObject()->GetChild(2)->activeSelf()) << "the equipped mark";
  EXPECT_TRUE(ui::GetButton(pistol->gameObject())->interactable());
  EXPECT_EQ(a->lastItemObj.get(), pistol->gameObject());
  EXPECT_EQ(ui::GetSprite(a->m_CurWeapon_Img_Obj.get()), GameAssets::LoadSprite(ConfigTables::GetWeaponData(0)->sprite));
  EXPECT_EQ(ui::GetText(a->m_CurWeaponName_Text_Obj), "Pistol");

  ArsenalSlot* grenade = Item(0, 2);
  EXPECT_EQ(grenade->weaponID, 1);
  EXPECT_FALSE(grenade->isHas);
  EXPECT_EQ(PlateOf(grenade->gameObject()), "locked");
  EXPECT_FALSE(grenade->gameObject()->GetChild(0)->activeSelf());
  EXPECT_TRUE(grenade->gameObject()->GetChild(1)->activeSelf());
  EXPECT_FALSE(grenade->gameObject()->GetChild(2)->activeSelf());
  EXPECT_FALSE(grenade->gameObject()->GetChild(3)->activeSelf()) << "no lending time outside the try-out page";
  EXPECT_FALSE(ui::GetButton(grenade->gameObject())->interactable());
  EXPECT_EQ(ui::GetSprite(grenade->gameObject()->GetChild(1)),
            GameAssets::LoadSprite(ConfigTables::GetWeaponData(1)->sprite));
  EXPECT_TRUE(Item(4, 0)->gameObject()->GetChild(3)->activeSelf()) << "a try-out slot shows its time";

  // A weapon won elsewhere shows on the next opening.
  UserData::AddWeapon(1, 1);
  Reopen();
  EXPECT_TRUE(Item(0, 2)->isHas);
  EXPECT_EQ(PlateOf(SlotObj(0, 2)), "owned");
}

TEST_F(ArsenalTest, SwipingTurnsThePageMovesTheMarkerAndShowsTheNextPage) {
  ArsenalScreen* a = OpenFromHud();
  ScrollPageTool* pager = a->Pager();
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->GetTotalPages(), 5);
  Run(1.0);
  eng::Vec3 firstSlot = ui::CenterOf(SlotObj(0, 0));
  EXPECT_EQ(a->m_CurPage_Img_Obj->parent(), Find(kRoot + "/m_Page_List/Dot_0"));

  pager->OnDragDistance(400, 400 - ui::RefToScreen(200));  // a swipe to the left
  EXPECT_EQ(a->curPage, 1);
  EXPECT_EQ(a->m_CurPage_Img_Obj->parent(), Find(kRoot + "/m_Page_List/Dot_1"));
  EXPECT_EQ(a->m_CurPage_Img_Obj->transform().localPosition().x, 0.f);
  EXPECT_EQ(ui::GetText(a->m_PageType_Text_Obj), Texts::GetTxt("txt_arsenal_group_0"));
  Run(1.5);
  eng::Vec3 secondPageSlot = ui::CenterOf(SlotObj(1, 0));
  EXPECT_NEAR(secondPageSlot.x, firstSlot.x, 2.0) << "the second page now stands where the first stood";
  EXPECT_NEAR(secondPageSlot.y, firstSlot.y, 2.0);

  pager->OnDragDistance(400, 400 - ui::RefToScreen(200));
  EXPECT_EQ(a->curPage, 2);
  EXPECT_EQ(ui::GetText(a->m_PageType_Text_Obj), Texts::GetTxt("txt_arsenal_group_1"));
}

struct PagesCase {
  const char* name;
  std::vector<int> perGroup;  // weapons in groups 0, 1, 2, ... (the table's list of groups)
  std::vector<int> pageTypes;
  std::vector<int> slotsPerPage;
};

void PrintTo(const PagesCase& c, std::ostream* os) { *os << c.name; }

class ArsenalPagesTest : public ArsenalTest, public ::testing::WithParamInterface<PagesCase> {};

TEST_P(ArsenalPagesTest, NineToAPageAndNoPageForAnEmptyGroup) {
  const PagesCase& c = GetParam();
  ToHome();
  // The groups as the configuration lists them, filled from the real weapon records.
  std::vector<WeaponData> pool = ConfigTables::weaponConfig.weapons;
  ConfigTables::weaponKeyList.clear();
  ConfigTables::weaponDic.clear();
  size_t next = 0;
  for (size_t g = 0; g < c.perGroup.size(); ++g) {
    ConfigTables::weaponKeyList.push_back(static_cast<int>(g));
    auto& list = ConfigTables::weaponDic[static_cast<int>(g)];
    for (int i = 0; i < c.perGroup[g]; ++i) list.push_back(pool[next++]);
  }
  ArsenalScreen* a = Reopen();
  EXPECT_EQ(a->pageType_List, c.pageTypes);
  ASSERT_EQ(a->pageSum, static_cast<int>(c.slotsPerPage.size()));
  EXPECT_EQ(a->Pager()->GetTotalPages(), a->pageSum);
  for (int p = 0; p < a->pageSum; ++p) {
    int shown = 0;
    for (int s = 0; s < 9; ++s) shown += Shown(SlotPath(p, s));
    EXPECT_EQ(shown, c.slotsPerPage[p]) << "page " << p;
    EXPECT_TRUE(Shown(kRoot + "/m_Page_List/Dot_" + std::to_string(p)));
  }
  EXPECT_EQ(Find(kRoot + "/m_Page_List")->childCount(), std::max(1, a->pageSum));
}

INSTANTIATE_TEST_SUITE_P(Tables, ArsenalPagesTest,
                         ::testing::Values(PagesCase{"nine", {9}, {0}, {9}}, PagesCase{"ten", {10}, {0, 0}, {9, 1}},
                                           PagesCase{"emptyGroupSkipped", {0, 9, 3}, {1, 2}, {9, 3}},
                                           PagesCase{"nineteen", {19}, {0, 0, 0}, {9, 9, 1}}),
                         [](const ::testing::TestParamInfo<PagesCase>& i) { return std::string(i.param.name); });

TEST_F(ArsenalTest, ATryOutSlotShowsItsLendingTimeAndCountsItDownEveryStep) {
  StartPlay();
  UserData::SetWeapon(20, 1);
  UserData::SetWeaponUseTime(20, 3725);
  Press("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn");
  ArsenalScreen* a = Screen<ArsenalScreen>(ScreenId::UI_Arsenal);
  auto [page, slot] = Where(20);
  ASSERT_EQ(page, 4);
  GameObject* time = SlotObj(page, slot)->GetChild(3);
  EXPECT_TRUE(time->activeSelf());
  EXPECT_EQ(ui::GetText(time), "01:02:05");
  EXPECT_EQ(a->pageType_List[page], 3);
  eng::WallClock::Advance(5.0);
  Frames(2);
  EXPECT_EQ(ui::GetText(time), "01:02:00");
  EXPECT_EQ(UserData::GetWeaponUseTime(20), 3720);
  // A lent weapon not owned shows no time left and does not count.
  auto [p21, s21] = Where(21);
  EXPECT_EQ(ui::GetText(SlotObj(p21, s21)->GetChild(3)), "00:00:00");
}

// ------------------------------------------------------------------------------ buttons by page

TEST_F(ArsenalTest, EachPageOffersItsButtonsHalfASecondAfterItShows) {
  UserData::SetKey(2);
  ArsenalScreen* a = OpenFromHud();
  EXPECT_FALSE(a->m_GoldBtn_List->activeSelf());
  EXPECT_FALSE(a->m_Key_Obj->activeSelf());
  Run(0.52);
  // Lottery page: the lottery at once, the free gold half a second later.
  ASSERT_TRUE(a->m_GoldBtn_List->activeSelf());
  EXPECT_FALSE(a->m_GoldBtn_List->GetChild(0)->activeSelf());
  EXPECT_TRUE(a->m_Buy_Btn_obj->activeSelf());
  EXPECT_EQ(ui::GetText(a->m_Buy_Btn_obj->GetChild(0)), "-5000");
  EXPECT_EQ(ui::GetText(a->m_AddGold_Btn_Obj->GetChild(0)), "+2000");
  EXPECT_EQ(a->goldLottoPrice, "5000");
  EXPECT_EQ(a->addGoldNum, "2000");
  EXPECT_FALSE(a->m_Key_Obj->activeSelf());
  Run(0.52);
  EXPECT_TRUE(a->m_GoldBtn_List->GetChild(0)->activeSelf());

  struct Case {
    int page;
    bool gold, keys;
  };
  for (const Case& c : {Case{2, false, true}, Case{3, false, false}, Case{4, false, false}, Case{1, true, false}}) {
    SCOPED_TRACE(c.page);
    a->Pager()->SetCurrentPageIndex(c.page);
    a->OnShowCurPagesImg(c.page);
    EXPECT_FALSE(a->m_GoldBtn_List->activeSelf()) << "both groups go while the page turns";
    EXPECT_FALSE(a->m_Key_Obj->activeSelf());
    Run(0.52);
    EXPECT_EQ(a->m_GoldBtn_List->activeSelf(), c.gold);
    EXPECT_EQ(a->m_Key_Obj->activeSelf(), c.keys);
    if (c.keys) {
      EXPECT_TRUE(a->m_Key_List->GetChild(0)->activeSelf());
      EXPECT_TRUE(a->m_Key_List->GetChild(1)->activeSelf());
      EXPECT_FALSE(a->m_Key_List->GetChild(2)->activeSelf()) << "two keys held";
      EXPECT_FALSE(a->m_Key_Obj->GetChild(2)->activeSelf());
      Run(0.52);
      EXPECT_TRUE(a->m_Key_Obj->GetChild(2)->activeSelf());
    }
  }

  // A lottery page whose weapons are all owned offers nothing.
  OwnFirstPageBut({});
  a = Reopen();
  a->Pager()->SetCurrentPageIndex(0);
  a->OnShowCurPagesImg(0);
  Run(1.1);
  EXPECT_FALSE(a->m_GoldBtn_List->activeSelf());
  EXPECT_FALSE(a->m_Key_Obj->activeSelf());
}

// ---------------------------------------------------------------------------------- the lottery

TEST_F(ArsenalTest, EachDrawCostsTwoThousandMoreThanTheLast) {
  struct Case {
    int drawnBefore;
    std::string shown;
  };
  ArsenalScreen* a = OpenFromHud();
  for (const Case& c : {Case{0, "-5000"}, Case{1, "-7000"}, Case{9, "-23000"}}) {
    UserData::SetGoldLottoNum(c.drawnBefore);
    a = Reopen();
    Run(0.52);
    EXPECT_EQ(ui::GetText(a->m_Buy_Btn_obj->GetChild(0)), c.shown) << c.drawnBefore << " drawn before";
  }

  // Two draws in a row charge 5000 then 7000 and count both.
  UserData::SetGoldLottoNum(0);
  UserData::SetLottoSum(0);
  UserData::SetGold("20000");
  a = Reopen();
  Run(1.1);
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  EXPECT_EQ(Gold(), 15000);
  EXPECT_EQ(UserData::GetGoldLottoNum(), 1);
  EXPECT_EQ(UserData::GetLottoSum(), 1);
  EXPECT_EQ(UserData::GetEveryDay_SubGold(), "5000");
  EXPECT_TRUE(UserData::IsHasWeapon(a->lottoWeaponID)) << "owned before the light starts";
  EXPECT_TRUE(a->IsDrawing());
  WaitFor([&] { return Shown("Canvas/UI_Gain"); }, 10);
  Run(1.6);
  Press("Canvas/UI_Gain/Card/m_Return_Btn");
  Run(1.1);
  EXPECT_EQ(ui::GetText(a->m_Buy_Btn_obj->GetChild(0)), "-7000");
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  EXPECT_EQ(Gold(), 8000);
  EXPECT_EQ(UserData::GetGoldLottoNum(), 2);
}

TEST_F(ArsenalTest, WithoutEnoughGoldTheDrawIsRefusedAndNothingChanges) {
  auto analytics = StartReporter();
  ArsenalScreen* a = OpenFromHud();
  UserData::SetGold("4999");
  Run(1.1);
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  EXPECT_EQ(UserData::GetGold(), "4999");
  EXPECT_EQ(UserData::GetGoldLottoNum(), 0);
  EXPECT_FALSE(a->IsDrawing());
  EXPECT_EQ(a->lottoWeaponID, -1);
  EXPECT_TRUE(analytics->Matching("Event/Lotton/").empty());
  ASSERT_TRUE(Shown("Canvas/UI_Prompt"));
  EXPECT_EQ(PromptText(), Texts::GetTxt("txt_prompt_info_1"));
  for (int id : LotteryIds()) EXPECT_EQ(UserData::IsHasWeapon(id), id == 0 || id == 4) << id;

  // Enough gold: the analytics hear of the draw.
  UserData::SetGold("5000");
  Run(2.1);
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  EXPECT_EQ(UserData::GetGold(), "0");
  EXPECT_EQ(analytics->Matching("Event/Lotton/"), (std::vector<std::string>{"Event/Lotton/Gold"}));
}

TEST_F(ArsenalTest, TheDrawIsWeightedByTheCandidatesOdds) {
  // Left to win on the first lottery page: slots 2, 3 and 4, weighted 1, 1 and 2.
  std::vector<int> ids = LotteryIds();
  OwnFirstPageBut({2, 3, 4});
  const std::map<int, int> weight = {{ids[2], 1}, {ids[3], 1}, {ids[4], 2}};
  for (WeaponData& w : ConfigTables::weaponConfig.weapons)
    if (weight.count(w.id)) w.odd = weight.at(w.id);
  ArsenalScreen* a = OpenFromHud();
  ArsenalScreen::LottoCandidates c = a->GatherLottoCandidates();
  EXPECT_EQ(c.slots, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(c.total, 4);
  EXPECT_EQ(c.totals, (std::vector<std::pair<int, int>>{{ids[2], 1}, {ids[3], 2}, {ids[4], 4}}));
  struct Case {
    int draw, winner;
  };
  for (const Case& d : {Case{0, ids[2]}, Case{1, ids[3]}, Case{2, ids[4]}, Case{3, ids[4]}})
    EXPECT_EQ(ArsenalScreen::PickLottoWinner(c, d.draw), d.winner) << "draw " << d.draw;

  // Only the shown slots count: the second lottery page holds two weapons.
  a->Pager()->SetCurrentPageIndex(1);
  a->OnShowCurPagesImg(1);
  EXPECT_EQ(a->GatherLottoCandidates().slots, (std::vector<int>{0, 1}));
}

struct HopCase {
  const char* name;
  std::set<int> left;  // un-owned slots of the first lottery page
  size_t hops;
  double seconds;  // from the press to the gain dialog, frame rounding aside
};

void PrintTo(const HopCase& c, std::ostream* os) { *os << c.name; }

class ArsenalHopsTest : public ArsenalTest, public ::testing::WithParamInterface<HopCase> {};

TEST_P(ArsenalHopsTest, TheLightHopsFasterThenSlowerAndRestsOnThePrize) {
  const HopCase& c = GetParam();
  OwnFirstPageBut(c.left);
  // The lightest weights: a lone candidate of weight 1 must still be the one drawn.
  std::set<int> candidates;
  for (int s : c.left) candidates.insert(LotteryIds()[s]);
  for (WeaponData& w : ConfigTables::weaponConfig.weapons)
    if (candidates.count(w.id)) w.odd = 1;
  UserData::SetGold("100000");
  ArsenalScreen* a = OpenFromHud();
  Run(1.1);
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  ASSERT_TRUE(a->IsDrawing());
  EXPECT_TRUE(Shown(kRoot + "/m_Panle_Obj"));
  int won = a->lottoWeaponID;
  auto [wonPage, wonSlot] = Where(won);
  ASSERT_EQ(wonPage, 0);
  EXPECT_TRUE(c.left.count(wonSlot));

  // Watch the plates frame by frame until the gain dialog opens.
  std::vector<int> seen;
  double start = eng::Time::time();
  while (!Shown("Canvas/UI_Gain") && eng::Time::time() - start < 10) {
    std::vector<int> lit;
    for (int s : c.left)
      if (PlateOf(SlotObj(0, s)) == "lit") lit.push_back(s);
    ASSERT_LE(lit.size(), 1u) << "one slot lit at a time";
    if (!lit.empty() && (seen.empty() || seen.back() != lit[0])) seen.push_back(lit[0]);
    for (int s = 0; s < 9; ++s) {
      if (c.left.count(s)) continue;
      EXPECT_NE(PlateOf(SlotObj(0, s)), "lit") << "an owned slot is never lit";
    }
    Frames(1);
  }
  double took = eng::Time::time() - start;
  ASSERT_TRUE(Shown("Canvas/UI_Gain"));
  EXPECT_GE(took, c.seconds);
  EXPECT_LE(took, c.seconds + 0.3) << "one frame of rounding per wait at most";

  ASSERT_EQ(a->hopTrail.size(), c.hops);
  for (size_t i = 1; i < a->hopTrail.size(); ++i) EXPECT_NE(a->hopTrail[i], a->hopTrail[i - 1]) << "hop " << i;
  for (int s : a->hopTrail) EXPECT_TRUE(c.left.count(s)) << s;
  // What the plates showed is the light's trail, then its rest on the prize.
  std::vector<int> expected = a->hopTrail;
  if (expected.back() != wonSlot) expected.push_back(wonSlot);
  EXPECT_EQ(seen, expected);

  // The gain dialog names the prize; the rebuilt page shows it owned and equipped.
  EXPECT_EQ(Screen<GainDialog>(ScreenId::UI_Gain)->GetFromUiId(), ScreenId::UI_Arsenal);
  EXPECT_EQ(UserData::GetRecentWeapon(), won);
  EXPECT_EQ(Game()->weaponObj->GetComponent<WeaponController>()->weaponData.id, won) << "the field holds the prize";
  EXPECT_FALSE(a->IsDrawing());
  EXPECT_EQ(PlateOf(SlotObj(0, wonSlot)), "owned");
  EXPECT_TRUE(SlotObj(0, wonSlot)->GetChild(2)->activeSelf());
  EXPECT_FALSE(SlotObj(0, 0)->GetChild(2)->activeSelf()) << "the pistol's mark moved on";
}

INSTANTIATE_TEST_SUITE_P(Candidates, ArsenalHopsTest,
                         ::testing::Values(
                             // 9 hops speeding up (0.25 s down by 0.01), 6 slowing (0.05 s up by 0.01), then 0.75 s.
                             HopCase{"four", {2, 3, 5, 7}, 15, 1.89 + 0.45 + 0.75},
                             // A single candidate: one hop of 0.25 s on it and no slowing down.
                             HopCase{"one", {6}, 1, 0.25 + 0.75}),
                         [](const ::testing::TestParamInfo<HopCase>& i) { return std::string(i.param.name); });

TEST_F(ArsenalTest, LeavingDuringTheLightLosesNothing) {
  UserData::SetGold("5000");
  ArsenalScreen* a = OpenFromHud();
  Run(1.1);
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  int won = a->lottoWeaponID;
  Run(0.6);
  EXPECT_TRUE(eng::BackHandlers::HandleBack()) << "the back key waits for the draw";
  EXPECT_TRUE(Shown(kRoot));
  UIManager::CloseUI(a->gameObject());  // however the screen goes away
  Run(4.0);
  EXPECT_FALSE(Shown("Canvas/UI_Gain"));
  EXPECT_TRUE(UserData::IsHasWeapon(won));
  EXPECT_EQ(UserData::GetGoldLottoNum(), 1);
  EXPECT_EQ(UserData::GetGold(), "0");
  a = Reopen();
  EXPECT_FALSE(a->IsDrawing());
  auto [p, s] = Where(won);
  EXPECT_EQ(PlateOf(SlotObj(p, s)), "owned");
  for (int i = 0; i < 9; ++i) EXPECT_NE(PlateOf(SlotObj(0, i)), "lit");
}

// ---------------------------------------------------------------------------------- equipping

// The play field holds to the same rule as the slots: a weapon barred from challenges is refused
// there, and a stored one is swapped for the pistol when the level sets up its weapon; a try-out
// weapon with time left is no such weapon.
TEST_F(ArsenalTest, ThePlayFieldKeepsWeaponsBarredFromChallengesOutOfChallengeLevels) {
  eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
  Own({4, 17, 21});
  UserData::SetWeaponUseTime(21, 90);
  StartPlay();
  PlayField* g = Game();
  ASSERT_NE(g, nullptr);
  struct Case {
    const char* what;
    int id, mode, held;
  };
  for (const Case& c : {Case{"nuke, normal level", 17, 1, 17}, Case{"nuke, challenge", 17, 2, 0},
                        Case{"owned, challenge", 4, 2, 4}, Case{"try-out with time left, challenge", 21, 2, 21}}) {
    SCOPED_TRACE(c.what);
    g->m_mode_ID = 1;
    g->OnChangeWeapon(0);
    ASSERT_EQ(UserData::GetRecentWeapon(), 0);
    g->m_mode_ID = c.mode;
    g->OnChangeWeapon(c.id);
    EXPECT_EQ(UserData::GetRecentWeapon(), c.held) << "changed to";
    UserData::SetRecentWeapon(c.id);
    g->OnWeaponInit();
    EXPECT_EQ(UserData::GetRecentWeapon(), c.held) << "set up with";
    ASSERT_NE(g->weaponObj, nullptr);
    EXPECT_EQ(g->weaponObj->GetComponent<WeaponController>()->weaponData.id, c.held);
  }
}

TEST_F(ArsenalTest, EquippingTakesOwnedWeaponsAndRefusesForbiddenOrExpiredOnes) {
  eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
  Own({4, 17, 20, 21});
  UserData::SetWeaponUseTime(20, 0);
  UserData::SetWeaponUseTime(21, 90);
  ArsenalScreen* a = OpenFromHud();
  struct Case {
    const char* what;
    int id, mode;
    bool equips;
  };
  for (const Case& c : {Case{"owned", 4, 1, true}, Case{"nuke, normal level", 17, 1, true},
                        Case{"nuke, challenge", 17, 2, false}, Case{"expired try-out", 20, 1, false},
                        Case{"try-out with time left", 21, 1, true}, Case{"owned, challenge", 4, 2, true}}) {
    SCOPED_TRACE(c.what);
    // Start each case from the pistol.
    Game()->m_mode_ID = 1;
    Press(SlotPath(0, 0));
    ASSERT_EQ(UserData::GetRecentWeapon(), 0);
    Game()->m_mode_ID = c.mode;
    auto [p, s] = Where(c.id);
    ASSERT_GE(p, 0);
    Press(SlotPath(p, s));
    if (c.equips) {
      EXPECT_EQ(UserData::GetRecentWeapon(), c.id);
      EXPECT_EQ(Game()->weaponObj->GetComponent<WeaponController>()->weaponData.id, c.id);
      EXPECT_TRUE(SlotObj(p, s)->GetChild(2)->activeSelf());
      EXPECT_FALSE(SlotObj(0, 0)->GetChild(2)->activeSelf());
      EXPECT_EQ(a->lastItemObj.get(), SlotObj(p, s));
      EXPECT_EQ(ui::GetSprite(a->m_CurWeapon_Img_Obj.get()),
                GameAssets::LoadSprite(ConfigTables::GetWeaponData(c.id)->sprite));
      EXPECT_FALSE(Shown("Canvas/UI_Prompt"));
    } else {
      EXPECT_EQ(UserData::GetRecentWeapon(), 0);
      EXPECT_FALSE(SlotObj(p, s)->GetChild(2)->activeSelf());
      EXPECT_TRUE(SlotObj(0, 0)->GetChild(2)->activeSelf());
      ASSERT_TRUE(Shown("Canvas/UI_Prompt"));
      EXPECT_EQ(PromptText(), Texts::GetTxt("txt_prompt_info_0"));
      EXPECT_EQ(Screen<PromptDialog>(ScreenId::UI_Prompt)->GetFromUiId(), ScreenId::UI_Arsenal);
      UIManager::CloseUIByID(ScreenId::UI_Prompt);
    }
  }

  // Choosing the equipped slot again keeps its mark.
  Game()->m_mode_ID = 1;
  Press(SlotPath(0, 0));
  Press(SlotPath(0, 0));
  EXPECT_TRUE(SlotObj(0, 0)->GetChild(2)->activeSelf());

  // A weapon not owned cannot be pressed, and its handler does nothing.
  auto [p, s] = Where(1);
  EXPECT_FALSE(ui::GetButton(SlotObj(p, s))->interactable());
  Item(p, s)->OnClick_EquipCurWeapon();
  EXPECT_EQ(UserData::GetRecentWeapon(), 0);
  EXPECT_FALSE(SlotObj(p, s)->GetChild(2)->activeSelf());
  EXPECT_FALSE(Shown("Canvas/UI_Prompt"));
}

// ---------------------------------------------------------------------------------- free gold

TEST_F(ArsenalTest, FreeGoldIsPaidOnlyByAWatchedVideo) {
  ArsenalScreen* a = OpenFromHud();
  UserData::SetGold("100");
  WalletBar::instance->RefreshGoldText();
  Run(1.1);
  // No video to watch: the player is told and nothing is paid.
  Press(kRoot + "/m_GoldBtn_List/m_AddGold_Btn_Obj");
  ASSERT_TRUE(Shown("Canvas/UI_Prompt"));
  EXPECT_EQ(PromptText(), ui::Txt(kVideoUnavailableKey, kVideoUnavailableText));
  EXPECT_EQ(GameAdvert::Requests(), (std::vector<std::string>{"Lotto_AddGold"}));
  Run(2.1);
  EXPECT_EQ(Gold(), 100);

  // A video that has not paid yet pays nothing.
  auto ads = InstallAds();
  ads->payAtOnce = false;
  Press(kRoot + "/m_GoldBtn_List/m_AddGold_Btn_Obj");
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"Lotto_AddGold"}));
  Run(1.5);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(Coins(a->gameObject()), 0);

  // Paid: ten coins fly from the button. The gold is stored as they set off, so a game that ends
  // while they fly keeps it, and the wallet counts it when they arrive.
  ASSERT_EQ(ads->held.size(), 1u);
  ads->held[0]();
  EXPECT_EQ(Coins(a->gameObject()), 10);
  EXPECT_EQ(Gold(), 2100) << "stored as the flight starts";
  EXPECT_EQ(UserData::GetEveryDay_AddGold(), "2000");
  Run(0.85);
  EXPECT_EQ(Wallet(), WalletFor(100));
  Run(0.1);
  EXPECT_EQ(Gold(), 2100) << "and stored once";
  EXPECT_EQ(Wallet(), WalletFor(2100));
  EXPECT_EQ(UserData::GetEveryDay_AddGold(), "2000");

  // Leaving while the coins fly: the gold is there, and the wallet shows it at once.
  ads->payAtOnce = true;
  Press(kRoot + "/m_GoldBtn_List/m_AddGold_Btn_Obj");
  EXPECT_EQ(Gold(), 4100);
  Run(0.3);
  Press(kRoot + "/m_Retrun_Btn");
  EXPECT_EQ(Gold(), 4100);
  EXPECT_EQ(Wallet(), WalletFor(4100));
  Run(1.0);
  EXPECT_EQ(Gold(), 4100) << "and only once";
  EXPECT_EQ(Wallet(), WalletFor(4100));
}

// ---------------------------------------------------------------------------------- leaving

TEST_F(ArsenalTest, LeavingAsksForAnInterstitialAndLaysTheWalletOutForTheHud) {
  auto ads = InstallAds();
  ArsenalScreen* a = OpenFromHud();
  WalletBar* wallet = Screen<WalletBar>(ScreenId::UI_Gold);
  EXPECT_TRUE(wallet->m_Gold_Obj->activeSelf()) << "the arsenal shows the gold";
  EXPECT_FALSE(wallet->m_Key_Obj->activeSelf());
  EXPECT_FALSE(wallet->m_Setting_Btn->activeSelf());
  size_t asked = ads->interstitials.size();
  UserData::SetKey(1);

  Press(kRoot + "/m_Retrun_Btn");
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  ASSERT_EQ(ads->interstitials.size(), asked + 1);
  EXPECT_EQ(ads->interstitials.back(), StaticData::AD_CloseArsenalVar);
  EXPECT_FALSE(wallet->m_Gold_Obj->activeSelf()) << "back on the HUD the gold hides";
  EXPECT_TRUE(wallet->m_Key_Obj->activeSelf());
  EXPECT_TRUE(wallet->m_Setting_Btn->activeSelf());

  // The back key leaves the same way.
  a = Reopen();
  EXPECT_TRUE(eng::BackHandlers::HandleBack());
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(ads->interstitials.size(), asked + 2);
}

// -------------------------------------------------------------------------------------- pictures

using ArsenalPicturesTest = PicturesOf<ArsenalTest>;

TEST_F(ArsenalPicturesTest, PagesAndTheLottery) {
  eng::WallClock::Set(2026, 12, 22, 10, 0, 0);
  Own({5, 8, 3, 20});
  UserData::SetWeaponUseTime(20, 3725);
  UserData::SetRecentWeapon(5);
  UserData::SetGold("30000");
  UserData::SetKey(2);
  ArsenalScreen* a = OpenFromHud();
  Run(1.2);
  Shot("arsenal_01_lottery_page");
  a->Pager()->OnDragDistance(400, 400 - ui::RefToScreen(200));
  a->Pager()->OnDragDistance(400, 400 - ui::RefToScreen(200));
  Run(1.6);
  Shot("arsenal_02_key_page");
  a->Pager()->SetCurrentPageIndex(4);
  a->OnShowCurPagesImg(4);
  Run(1.6);
  Shot("arsenal_03_tryout_page");
  a->Pager()->SetCurrentPageIndex(0);
  a->OnShowCurPagesImg(0);
  Run(1.6);
  Press(kRoot + "/m_GoldBtn_List/m_Buy_Btn_obj");
  Run(0.9);
  Shot("arsenal_04_lottery_mid_hop");
  // Five candidates: 12 hops speeding up and 8 slowing down; after the last one's wait the light
  // rests on the prize for three quarters of a second before the gain dialog.
  WaitFor([&] { return a->hopTrail.size() >= 20; }, 6);
  Run(0.2);
  ASSERT_FALSE(Shown("Canvas/UI_Gain"));
  Shot("arsenal_05_lottery_landed");
  WaitFor([&] { return Shown("Canvas/UI_Gain"); }, 3);
  Run(1.6);
  Shot("arsenal_06_gain");
}

}  // namespace
}  // namespace stest

namespace stest {
namespace {

// A lent weapon whose time ran out no longer looks owned: locked plate, the locked picture and
// "Expired" in place of its time, both when the arsenal opens and the moment the time runs out.
TEST_F(ArsenalTest, AnExpiredTryOutLooksExpired) {
  StartPlay();
  UserData::SetWeapon(20, 1);
  UserData::SetWeaponUseTime(20, 0);
  UserData::SetWeapon(21, 1);
  UserData::SetWeaponUseTime(21, 2);
  Press("Canvas/UI_Main/m_Play_UI_Obj/m_OpenArsenal_Btn");
  auto [p20, s20] = Where(20);
  auto [p21, s21] = Where(21);
  GameObject* expired = SlotObj(p20, s20);
  GameObject* running = SlotObj(p21, s21);
  EXPECT_FALSE(expired->GetChild(0)->activeSelf()) << "the coloured picture is for weapons that can be used";
  EXPECT_TRUE(expired->GetChild(1)->activeSelf());
  EXPECT_EQ(ui::GetText(expired->GetChild(3)), Texts::GetTxt("txt_arsenal_expired"));
  EXPECT_TRUE(running->GetChild(0)->activeSelf());
  eng::WallClock::Advance(3.0);
  Frames(3);
  EXPECT_FALSE(running->GetChild(0)->activeSelf()) << "it turns expired when its time runs out";
  EXPECT_EQ(ui::GetText(running->GetChild(3)), Texts::GetTxt("txt_arsenal_expired"));
}

}  // namespace
}  // namespace stest
