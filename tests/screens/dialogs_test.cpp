// The small screens: the loading bar and its tip, the prompt's two seconds, the gain dialog's reveal,
// the challenge-over dialog with and without a video, the album's masks and quarters, the try-out
// draw, the no-connection notice and the rating request.
#include <gtest/gtest.h>

#include <set>

#include "config/config_tables.h"
#include "config/game_assets.h"
#include "config/texts.h"
#include "platform/device/network.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/chest_screens.h"
#include "screens/dialogs.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

// Fixture of the small-screen tests. It adds one thing to GameSceneTest: the simulated network
// state is set through static calls and would outlive a test, so it is cleared before the scene
// goes down. The tests drive the screens with Press, Run (seconds) and Frames, then read the
// widgets directly.
class DialogTest : public GameSceneTest {
 protected:
  void TearDown() override {
    eng::Network::ClearSimulation();
    GameSceneTest::TearDown();
  }
};

TEST_F(DialogTest, TheLoadingBarFillsInTwoSecondsThenTheMainScreenOpens) {
  Frames(1);
  auto* l = Screen<LoadingScreen>(ScreenId::UI_Loading);
  ASSERT_TRUE(l->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Loading);
  Run(1.0);
  EXPECT_NEAR(l->m_Loading_Slider->value(), 5.f, 0.2f) << "5 a second of 10";
  // 1.95 s in all puts the bar at about 9.75 of 10, so the screen must still be open. The next 0.1
  // s carries it past the two seconds.
  Run(0.95);
  EXPECT_TRUE(l->gameObject()->activeSelf());
  Run(0.1);
  EXPECT_FALSE(l->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  EXPECT_TRUE(Shown("Canvas/UI_Main"));
}

// A game started in real time has shown its start-up screen's bar filling before the loading screen
// could open: the loading screen goes on from there, and the home screen comes when both the bar's
// two seconds and the start are over, not one after the other. Once only: a later opening starts at 0.
TEST_F(DialogTest, TheLoadingBarGoesOnFromWhatTheStartUpScreenShowed) {
  struct Case {
    float shownBefore;  // seconds of the start-up screen
    double homeAfter;   // seconds of game time to the home screen, within a frame or two
  };
  // The bar starts at 5 times the seconds already shown, and the rest fills at 5 a second: 0.5 s
  // gives 2.5, leaving 7.5, or 1.5 s. After 3 s the product is 15, which is capped at 10, so the
  // home screen comes almost at once.
  for (const Case& c : {Case{0, 2.0}, Case{0.5f, 1.5}, Case{1.6f, 0.4}, Case{3, 0.02}}) {
    SCOPED_TRACE(c.shownBefore);
    // Each case needs a fresh scene whose loading screen has not opened yet. The pair is called in
    // this order because the framework has already run SetUp before the body and runs TearDown
    // once more after it.
    TearDown();
    SetUp();
    // Set after SetUp and before the first frame, because the bar is expected to show the value as
    // soon as that frame has run.
    LoadingScreen::shownBefore = c.shownBefore;
    Frames(1);
    auto* l = Screen<LoadingScreen>(ScreenId::UI_Loading);
    EXPECT_NEAR(l->m_Loading_Slider->value(), std::min(10.f, c.shownBefore * 5), 0.2f);
    // Taken after the first frame, which is part of why the wait is compared with a tolerance. The
    // loop below gives up after 3 s of game time, so a home screen that fails to open fails the
    // test instead of hanging it.
    const double opened = eng::Time::time();
    while (UIManager::CurUIID() != ScreenId::UI_Main && eng::Time::time() < opened + 3) Frames(1);
    EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
    EXPECT_NEAR(eng::Time::time() - opened, c.homeAfter, 0.04);
    // The first opening uses the value up. If it stayed set, the reopening below would start with
    // a part-filled bar.
    EXPECT_EQ(LoadingScreen::shownBefore, 0.f);
    UIManager::OpenUI(ScreenId::UI_Loading, ScreenId::UI_None);
    EXPECT_EQ(l->curValue, 0.f) << "a later opening starts its bar empty";
  }
}

TEST_F(DialogTest, TheLoadingTipIsOneOfTheLanguageFilesTips) {
  ToHome();
  auto* l = Screen<LoadingScreen>(ScreenId::UI_Loading);
  EXPECT_EQ(l->infoSum, 10) << "the language files hold ten tips";
  // Narrows the draw to tips 0, 1 and 2. Comparing whole sets over 30 fixed seeds catches both a
  // tip that is never drawn and an index past the end, such as 3.
  l->infoSum = 3;
  std::set<std::string> allowed, seen;
  for (int i = 0; i < 3; ++i) allowed.insert(Texts::GetTxt("txt_loading_info_" + std::to_string(i)));
  for (int seed = 1; seed <= 30; ++seed) {
    eng::Random::Seed(seed);
    UIManager::OpenUI(ScreenId::UI_Loading, ScreenId::UI_None);
    seen.insert(l->m_LoadingInfo_Text->text);
  }
  EXPECT_EQ(seen, allowed);
  // With no tips to choose from, opening must leave the text as it is rather than look up a key.
  l->infoSum = 0;
  l->m_LoadingInfo_Text->text = "as laid out";
  UIManager::OpenUI(ScreenId::UI_Loading, ScreenId::UI_None);
  EXPECT_EQ(l->m_LoadingInfo_Text->text, "as laid out");
}

TEST_F(DialogTest, ThePromptStaysTwoSecondsAndAReopeningStartsThemAgain) {
  ToHome();
  PromptDialog::Show(ScreenId::UI_Main, "txt_prompt_info_0", "");
  auto* p = Screen<PromptDialog>(ScreenId::UI_Prompt);
  EXPECT_EQ(p->m_Prompt_Text->text, Texts::GetTxt("txt_prompt_info_0"));
  Run(1.5);
  // Reopened at 1.5 s. The 1.9 s that follow reach 3.4 s after the first opening, so a timer left
  // over from it would already have closed the prompt.
  PromptDialog::Show(ScreenId::UI_Main, "txt_prompt_info_1", "");
  EXPECT_EQ(p->m_Prompt_Text->text, Texts::GetTxt("txt_prompt_info_1"));
  Run(1.9);
  EXPECT_TRUE(p->gameObject()->activeSelf()) << "the second opening counts from its own start";
  Run(0.2);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
  // A key the language files lack shows the text given for it.
  PromptDialog::Show(ScreenId::UI_Main, "txt_no_such_key", "Plain words");
  EXPECT_EQ(p->m_Prompt_Text->text, "Plain words");
}

TEST_F(DialogTest, TheGainDialogEquipsTheWeaponAndRevealsItInSteps) {
  ToHome();
  UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);  // the screen it opens over
  // The second argument is the screen that becomes current again when the dialog closes, as the
  // last check shows. Init then names the weapon.
  auto* g = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_Handbook);
  g->Init(15);
  // The weapon is equipped by Init itself, before the reveal has run, so it does not depend on the
  // player waiting for the return button.
  EXPECT_EQ(UserData::GetRecentWeapon(), 15);
  EXPECT_EQ(ui::GetSprite(g->m_Weapon_Img_Obj), GameAssets::LoadSprite(ConfigTables::GetWeaponData(15)->sprite));
  EXPECT_EQ(ui::GetText(g->m_WeaponName_Text_Obj), ConfigTables::GetWeaponData(15)->name);
  EXPECT_FALSE(g->m_Award_Obj->activeSelf());
  EXPECT_FALSE(g->m_Return_Btn->activeSelf());
  // The award appears within 0.55 s while the return button is still hidden; the button follows by
  // 1.55 s.
  Run(0.55);
  EXPECT_TRUE(g->m_Award_Obj->activeSelf());
  EXPECT_FALSE(g->m_Return_Btn->activeSelf());
  Run(1.0);
  EXPECT_TRUE(g->m_Return_Btn->activeSelf());
  Press("Canvas/UI_Gain/Card/m_Return_Btn");
  EXPECT_FALSE(g->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook);
}

TEST_F(DialogTest, WithoutAVideoTheChallengeOverDialogOnlyMovesOn) {
  StartPlay();
  PlayLinks::Get().OpenRelive();
  auto* r = Screen<ReliveDialog>(ScreenId::UI_Relive);
  EXPECT_TRUE(r->m_Skip_Btn_Obj->activeSelf());
  EXPECT_FALSE(r->m_Relive_Btn_Obj->activeSelf());
  EXPECT_FALSE(r->m_NoThanks_Btn_Obj->activeSelf());
  EXPECT_FALSE(r->m_MapProgress_List->activeSelf());
  // Longer than the 1.5 s after which the no-thanks button shows when there is a video. Without
  // one, it must stay hidden, since the skip button is already the way on.
  Run(2);
  EXPECT_FALSE(r->m_NoThanks_Btn_Obj->activeSelf());
  Press("Canvas/UI_Relive/Card/m_Skip_Btn_Obj");
  EXPECT_FALSE(r->gameObject()->activeSelf());
  EXPECT_TRUE(Shown("Canvas/UI_OpenGift_2"));
  // The first challenge won announces its achievement tier over the chests; the toast hands the
  // chests back when it closes.
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_AchievePrompt);
  Run(5.1);
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_OpenGift_2);
}

TEST_F(DialogTest, WithAVideoTheChallengeOverDialogOffersTwentySecondsMore) {
  // Installed before the dialog opens, because the buttons it offers are checked right after
  // OpenRelive.
  auto ads = InstallAds();
  StartPlay();
  auto analytics = StartReporter();
  // Starts from an empty clock, so the time read at the end is the reward alone.
  PlayField::Level().challengeTime = 0;
  PlayLinks::Get().OpenRelive();
  auto* r = Screen<ReliveDialog>(ScreenId::UI_Relive);
  EXPECT_TRUE(r->m_Relive_Btn_Obj->activeSelf());
  EXPECT_FALSE(r->m_Skip_Btn_Obj->activeSelf());
  EXPECT_FALSE(r->m_NoThanks_Btn_Obj->activeSelf());
  Run(1.4);
  EXPECT_FALSE(r->m_NoThanks_Btn_Obj->activeSelf());
  Run(0.2);
  EXPECT_TRUE(r->m_NoThanks_Btn_Obj->activeSelf()) << "the way out shows 1.5 s later";
  const AchieveData* relive = nullptr;
  for (const AchieveData& a : ConfigTables::achieveConfig.achieves)
    if (a.type == "challengeRelive") relive = &a;
  ASSERT_NE(relive, nullptr);
  Press("Canvas/UI_Relive/Card/m_Relive_Btn_Obj");
  EXPECT_EQ(ads->shown, (std::vector<std::string>{"Relive"}));
  EXPECT_FALSE(r->gameObject()->activeSelf());
  EXPECT_EQ(UserData::GetAchieveProgress(relive->id), 1);
  EXPECT_EQ(analytics->Matching("Event/ChallengeGame/Relive"),
            (std::vector<std::string>{"Event/ChallengeGame/Relive_" + std::to_string(UserData::GetRecentMap()) + "_" +
                                      std::to_string(UserData::GetRecentLevel())}));
  Run(1.1);
  EXPECT_NEAR(PlayField::Level().challengeTime, StaticData::reliveAddChallengeTime, 0.5f);
}

TEST_F(DialogTest, AlbumCardsMaskWhatIsStillLocked) {
  const MapData* quarters = nullptr;
  const MapData* single = nullptr;
  for (const MapData& m : ConfigTables::mapConfig.maps) {
    if (m.mapType == 1 && !quarters) quarters = &m;
    if (m.mapType == 0 && m.id > 3 && !single) single = &m;
  }
  ASSERT_TRUE(quarters && single);
  // The last argument is the quarter, counted from 0. Opening quarters 0 and 2 gives the mask
  // pattern false, true, false, true below, where true means still covered.
  UserData::SetUnlockedMap(quarters->id, 1, 0);
  UserData::SetUnlockedMap(quarters->id, 1, 2);
  ToHome();
  Press("Canvas/UI_Main/m_Handbook_Btn_Obj");
  auto* h = Screen<HandbookScreen>(ScreenId::UI_Handbook);
  ASSERT_TRUE(h->gameObject()->activeSelf());
  ASSERT_EQ(h->m_Map_List->childCount(), static_cast<int>(ConfigTables::mapConfig.maps.size())) << "one card per map";
  // Finds a card by its map's id, so the test does not depend on the order of the cards in the
  // list.
  auto card = [&](const MapData* m) -> HandbookCard* {
    for (int i = 0; i < h->m_Map_List->childCount(); ++i) {
      auto* item = h->m_Map_List->GetChild(i)->GetComponent<HandbookCard>();
      if (item->mapData.id == m->id) return item;
    }
    return nullptr;
  };
  HandbookCard* q = card(quarters);
  ASSERT_NE(q, nullptr);
  std::vector<bool> masks;
  for (int i = 0; i < 4; ++i) masks.push_back(q->m_Mask_List_Obj->GetChild(i)->activeSelf());
  EXPECT_EQ(masks, (std::vector<bool>{false, true, false, true}));
  EXPECT_FALSE(q->m_Mask_Img_Obj->activeSelf());
  EXPECT_EQ(ui::GetSprite(q->gameObject()), h->m_ItemBG_Sprites[quarters->bgType]) << "the normal plate";
  EXPECT_EQ(ui::GetSprite(q->m_Mask_List_Obj->GetChild(1)->GetChild(0)), GameAssets::LoadSprite(quarters->sprite));
  HandbookCard* s = card(single);
  // Despite its name, m_ItemUnlock_Sprite is the plate of a card that is still locked; once the
  // map is won, the card takes the plate of its bgType.
  EXPECT_EQ(ui::GetSprite(s->gameObject()), h->m_ItemUnlock_Sprite);
  EXPECT_TRUE(s->m_Mask_Img_Obj->activeSelf());
  EXPECT_FALSE(s->m_Mask_List_Obj->activeSelf());
  // Won later: the next opening lifts the mask.
  Press("Canvas/UI_Handbook/m_Return_Btn_Obj");
  UserData::SetUnlockedMap(single->id, 1, 0);
  Press("Canvas/UI_Main/m_Handbook_Btn_Obj");
  // The pointer found at the first opening is read again here, so the album has to keep its cards
  // between openings and refresh them, not rebuild them.
  EXPECT_FALSE(s->m_Mask_Img_Obj->activeSelf());
  EXPECT_EQ(ui::GetSprite(s->gameObject()), h->m_ItemBG_Sprites[single->bgType]);
}

TEST_F(DialogTest, EachFinishedLevelUnlocksTheNextAlbumQuarter) {
  std::vector<int> album;
  for (const MapData& m : ConfigTables::mapConfig.maps)
    if (m.mapType == 1) album.push_back(m.id);
  ASSERT_GE(album.size(), 2u);
  // Four quarters fill a map before the next one begins: steps 0 to 3 return album[0], steps 4 and
  // 5 return album[1], whose quarters 0 and 1 are then open.
  for (int step = 0; step < 6; ++step) EXPECT_EQ(HandbookScreen::UnlockNextAlbumQuarter(), album[step / 4]);
  EXPECT_TRUE(UserData::IsUnlockedMap(album[0], 3));
  EXPECT_TRUE(UserData::IsUnlockedMap(album[1], 1));
  EXPECT_FALSE(UserData::IsUnlockedMap(album[1], 2));
  // Six quarters are already open, so the count goes on from 6; with two maps, this loop would
  // open just the last two.
  for (size_t i = 6; i < album.size() * 4; ++i) HandbookScreen::UnlockNextAlbumQuarter();
  EXPECT_EQ(HandbookScreen::UnlockNextAlbumQuarter(), -1) << "a full album stays full";
}

TEST_F(DialogTest, TheTryOutLendsAWeightedTrialWeaponOrStandsAside) {
  StartPlay();
  std::set<int> drawn;
  for (int seed = 1; seed <= 40; ++seed) {
    eng::Random::Seed(seed);
    drawn.insert(TryOutDialog::DrawWeapon());
  }
  // The first trial weapon has weight 1, which the draw can never pick.
  EXPECT_EQ(drawn, (std::set<int>{20, 21}));
  PlayLinks::Get().OpenTryOut();
  auto* t = Screen<TryOutDialog>(ScreenId::UI_TryOut);
  ASSERT_TRUE(t->gameObject()->activeSelf());
  Run(0.6);
  EXPECT_TRUE(t->m_FreeGet_Btn->activeSelf());
  // The free offer comes first and the way out later: still hidden at 0.6 s, shown by 2.6 s.
  EXPECT_FALSE(t->m_Return_Btn->activeSelf());
  Run(2.0);
  EXPECT_TRUE(t->m_Return_Btn->activeSelf());
  int lent = t->itemID;
  Press("Canvas/UI_TryOut/Card/m_FreeGet_Btn");
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_EQ(UserData::GetRecentWeapon(), lent);
  // The weapon is lent, not given: it is equipped with a use time above zero.
  EXPECT_GT(UserData::GetWeaponUseTime(lent), 0);
  // With only the weight-1 trial weapon left, nothing can be lent: the offer closes at once.
  for (WeaponData& w : ConfigTables::weaponConfig.weapons)
    if (w.getType == 3 && w.odd > 1) w.getType = 0;
  EXPECT_EQ(TryOutDialog::DrawWeapon(), -1);
  PlayLinks::Get().OpenTryOut();
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Main);
}

TEST_F(DialogTest, TheNoConnectionNoticeWaitsForTheConnection) {
  ToHome();
  eng::Network::SetSimulatedOffline(true);
  auto* n = UIManager::Open<NetworkDialog>(ScreenId::UI_Network, ScreenId::UI_None);
  EXPECT_FALSE(n->m_Refresh_Btn_Obj->activeSelf());
  Run(1.6);
  EXPECT_TRUE(n->m_Refresh_Btn_Obj->activeSelf());
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
  // The rating request opened after the notice and would cover it. Within one frame the notice
  // must be the canvas's last child again.
  Frames(1);
  EXPECT_EQ(n->gameObject()->GetSiblingIndex(), canvas->childCount() - 1) << "it stays on top";
  Press("Canvas/UI_Network/Card/m_Refresh_Btn_Obj");
  EXPECT_TRUE(n->gameObject()->activeSelf()) << "still offline";
  eng::Network::SetSimulatedOffline(false);
  // No press is needed here: the notice sees the connection return and closes by itself within a
  // frame.
  Frames(1);
  EXPECT_FALSE(n->gameObject()->activeSelf());
}

TEST_F(DialogTest, RatingStoresTheFlagAndLaterJustCloses) {
  ToHome();
  auto analytics = StartReporter();
  UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);  // the screen it opens over
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_Handbook);
  Frames(1);  // its buttons are bound as it first starts
  Press("Canvas/UI_Rate/Card/m_Retrun_Btn_Obj");
  EXPECT_FALSE(Shown("Canvas/UI_Rate"));
  EXPECT_EQ(UIManager::CurUIID(), ScreenId::UI_Handbook);
  EXPECT_EQ(eng::Prefs::GetInt("IsRate"), 0) << "later is no rating";
  // Earlier openings may already be on the list, so only the difference is checked.
  size_t opened = eng::Url::Opened().size();
  UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_Result);
  Press("Canvas/UI_Rate/Card/m_Evaluate_Btn_Obj");
  EXPECT_FALSE(Shown("Canvas/UI_Rate"));
  EXPECT_EQ(eng::Prefs::GetInt("IsRate"), 1);
  // The reporter has listened since before the first press, so a single entry also proves that
  // choosing later reports no click.
  EXPECT_EQ(analytics->Matching("Event/OnClick/"), (std::vector<std::string>{"Event/OnClick/GoRate"}));
  // With no rating address configured nothing is opened, yet the flag is stored all the same.
  EXPECT_EQ(eng::Url::Opened().size(), opened + (StaticData::rateUrl.empty() ? 0 : 1));
}

}  // namespace
}  // namespace stest
