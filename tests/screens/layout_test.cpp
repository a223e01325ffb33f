// The interface as built: every screen sits in the manager's table at its identifier with its own
// component, every object a screen names by member exists and carries the member's name (the driver,
// the tutorial and the event system reach them by it), the children screens reach by index are there,
// and key-named labels follow the language.
#include <gtest/gtest.h>

#include <functional>

#include "config/text_node.h"
#include "platform/ui/hollow_out_mask.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"
#include "screens/dialogs.h"
#include "screens/achievements_screen.h"
#include "screens/arsenal_screen.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "screens/newbie_guide.h"
#include "screens/chest_screens.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

// Adds nothing to the scene fixture. The tests read the screens as the layout built them and check
// references, names, child counts and texts. A failed name check usually means that a member was
// renamed without its object, or the other way round, and paths that go through that name would
// then no longer find it.
class LayoutTest : public GameSceneTest {};

// Pairs a member's name, written as text, with a way to read it. The getter hides the member's
// type, so objects, buttons, sliders, images and texts can stand in one list.
struct Member {
  const char* name;
  // Gives the object whose name is compared, or null when the member is not set.
  std::function<const eng::Object*()> get;
};

// Turns a screen member into a getter. The reference itself is captured, not a copy, so the screen
// must outlive the getter; that holds here because each list is used up within the call that
// builds it.
template <class T>
std::function<const eng::Object*()> M(const eng::Ref<T>& r) {
  return [&r]() -> const eng::Object* {
    // Decided at compile time from the member's type. A component is replaced by the object it
    // sits on, because the layout's name belongs to the object: m_GameProgress_Slider gives the
    // slider's object, while m_NameIcon_Obj is returned as it is. An unset component stays null
    // instead of being followed.
    if constexpr (std::is_base_of_v<eng::Component, T>)
      return r ? r->gameObject() : nullptr;
    else
      return r.get();
  };
}

// Checks one screen's list. The screen argument only labels failures and is not looked up, so it
// need not equal the object's real name: "ZK_Main" stands for the screen found at UI_Main.
void ExpectMembers(const std::string& screen, const std::vector<Member>& members) {
  for (const Member& m : members) {
    // The cast gives null both for an unset member and for something that is not a game object, so
    // the next check covers the two cases.
    const auto* o = dynamic_cast<const eng::GameObject*>(m.get());
    // A fatal check leaves only this function: the remaining members of this screen are skipped,
    // but the calling test goes on with the next screen.
    ASSERT_NE(o, nullptr) << screen << "." << m.name << " is not set";
    EXPECT_EQ(o->name(), m.name) << screen;
  }
}

TEST_F(LayoutTest, EveryScreenSitsAtItsIdentifier) {
  struct Slot {
    ScreenId id;
    // Tells whether an object carries the component that belongs to this identifier.
    std::function<bool(GameObject*)> is;
  };
  // Builds such a predicate for a screen type. The argument is a null pointer that only carries
  // the type into the lambda and is never followed.
  auto of = [](auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // A missing object gives false, so an empty place in the manager's table fails like a wrong
    // component does.
    return [](GameObject* o) { return o && o->GetComponent<T>() != nullptr; };
  };
  // Identifier and component are paired by hand, so a new screen needs a row here to be covered.
  std::vector<Slot> slots = {
      {ScreenId::UI_Main, of((MainScreen*)nullptr)},
      {ScreenId::UI_Result, of((ResultScreen*)nullptr)},
      {ScreenId::UI_OpenGift, of((KeyChestScreen*)nullptr)},
      {ScreenId::UI_Gain, of((GainDialog*)nullptr)},
      {ScreenId::UI_Gold, of((WalletBar*)nullptr)},
      {ScreenId::UI_Prompt, of((PromptDialog*)nullptr)},
      {ScreenId::UI_Rate, of((RateDialog*)nullptr)},
      {ScreenId::UI_Relive, of((ReliveDialog*)nullptr)},
      {ScreenId::UI_OpenGift_2, of((ChallengeChestScreen*)nullptr)},
      {ScreenId::UI_Loading, of((LoadingScreen*)nullptr)},
      {ScreenId::UI_Network, of((NetworkDialog*)nullptr)},
      {ScreenId::UI_TryOut, of((TryOutDialog*)nullptr)},
      {ScreenId::UI_Handbook, of((HandbookScreen*)nullptr)},
      {ScreenId::UI_Arsenal, of((ArsenalScreen*)nullptr)},
      {ScreenId::UI_Achieve, of((AchievementsScreen*)nullptr)},
      {ScreenId::UI_AchievePrompt, of((AchievementPrompt*)nullptr)},
      {ScreenId::UI_NewGuide, of((NewbieGuide*)nullptr)},
  };
  for (const Slot& s : slots) {
    GameObject* o = UIManager::GetUi(s.id);
    EXPECT_TRUE(s.is(o)) << ScreenIdName(s.id);
    // A missing screen has already failed above; skipping it lets the loop check the others.
    if (o) {
      EXPECT_EQ(o->name(), ScreenIdName(s.id));
      // Each screen has to be a direct child of the canvas, since paths such as
      // Canvas/UI_Main/m_StartGame_Btn_Obj count on exactly that depth.
      EXPECT_EQ(o->parent(), canvas);
      // Looks at the object's own flag, so the result does not depend on whether the canvas above
      // it is active.
      EXPECT_FALSE(o->activeSelf()) << "every screen starts closed";
    }
  }
  // The screens that pay out or sit under the wallet show it; the dialogs do not.
  GameObject* wallet = UIManager::GetGoldPage();
  // The toast and the tutorial lie over another screen and leave the wallet as that screen has it.
  ASSERT_NE(wallet, nullptr);
  // All six must hold the one wallet object that the manager returns, not one of their own.
  for (ScreenId id :
       {ScreenId::UI_Main, ScreenId::UI_Result, ScreenId::UI_OpenGift, ScreenId::UI_OpenGift_2, ScreenId::UI_Arsenal, ScreenId::UI_Achieve})
    EXPECT_EQ(UIManager::GetScreen<UIParent>(id)->goldpage.get(), wallet) << ScreenIdName(id);
  // For these the reference must be null. Gold itself, Relive, Network, TryOut and Handbook are in
  // neither list, so this test fixes nothing about theirs.
  for (ScreenId id :
       {ScreenId::UI_Gain, ScreenId::UI_Prompt, ScreenId::UI_Rate, ScreenId::UI_Loading, ScreenId::UI_AchievePrompt, ScreenId::UI_NewGuide})
    EXPECT_EQ(UIManager::GetScreen<UIParent>(id)->goldpage.get(), nullptr) << ScreenIdName(id);
}

TEST_F(LayoutTest, ObjectsNamedByMembersCarryTheMembersName) {
  auto* m = Screen<MainScreen>(ScreenId::UI_Main);
  // Names are compared letter by letter, including suffixes such as _Obj and _Btn. Renaming a
  // member therefore means changing the object's name in the layout and the entry here in the same
  // step.
  ExpectMembers("ZK_Main", {{"m_NameIcon_Obj", M(m->m_NameIcon_Obj)},
                            {"m_StartGame_Btn_Obj", M(m->m_StartGame_Btn_Obj)},
                            {"m_Achieve_Btn_Obj", M(m->m_Achieve_Btn_Obj)},
                            {"m_Rank_Btn_Obj", M(m->m_Rank_Btn_Obj)},
                            {"m_Handbook_Btn_Obj", M(m->m_Handbook_Btn_Obj)},
                            {"m_OpenLeft_Btn_Obj", M(m->m_OpenLeft_Btn_Obj)},
                            {"m_CloseLeft_Btn_Obj", M(m->m_CloseLeft_Btn_Obj)},
                            {"m_Left_Obj", M(m->m_Left_Obj)},
                            {"m_Play_UI_Obj", M(m->m_Play_UI_Obj)},
                            {"m_Progress_Tra_Obj", M(m->m_Progress_Tra_Obj)},
                            {"m_GameProgress_Slider", M(m->m_GameProgress_Slider)},
                            {"m_GameProgress_Value_Text", M(m->m_GameProgress_Value_Text)},
                            {"m_EnemyNum_Obj", M(m->m_EnemyNum_Obj)},
                            {"m_MapProgress_List", M(m->m_MapProgress_List)},
                            {"m_OpenArsenal_Btn", M(m->m_OpenArsenal_Btn)},
                            {"m_Deleteall_Text_Obj", M(m->m_Deleteall_Text_Obj)},
                            {"m_PromptAnim_Obj", M(m->m_PromptAnim_Obj)},
                            {"m_Panel_Obj", M(m->m_Panel_Obj)},
                            {"m_Time_Text_Obj", M(m->m_Time_Text_Obj)},
                            {"m_ChallengeGame_Panel", M(m->m_ChallengeGame_Panel)},
                            {"m_StartChallengeGame_Btn_Obj", M(m->m_StartChallengeGame_Btn_Obj)}});
  // These three are only required to be set; their objects may have other names than the members.
  EXPECT_TRUE(m->m_Game_Tmpl && m->m_Play_Tra && m->m_FlyGold_Tmpl);
  // The sprite lists are checked for exact length, as a list that is too short would leave an
  // index without a picture.
  EXPECT_EQ(m->m_HandAnim_Sprites.size(), 2u);
  EXPECT_EQ(m->m_Btn_Sprites.size(), 5u);
  EXPECT_EQ(m->m_Award_Sprites.size(), 2u);
  // The tutorial's second step names the arsenal by this path.
  EXPECT_EQ(m->gameObject()->Find("m_Play_UI_Obj/m_OpenArsenal_Btn"), m->m_OpenArsenal_Btn.get());

  auto* g = Screen<WalletBar>(ScreenId::UI_Gold);
  ExpectMembers("ZK_Gold", {{"m_Gold_Obj", M(g->m_Gold_Obj)},
                            {"m_GoldNum_Text", M(g->m_GoldNum_Text)},
                            {"m_Setting_Btn", M(g->m_Setting_Btn)},
                            {"m_Key_Obj", M(g->m_Key_Obj)},
                            {"m_Key_List", M(g->m_Key_List)},
                            {"m_Setting_UI_Obj", M(g->m_Setting_UI_Obj)},
                            {"m_Sound_Btn", M(g->m_Sound_Btn)},
                            {"m_Shake_Btn", M(g->m_Shake_Btn)},
                            {"m_Music_Slider", M(g->m_Music_Slider)},
                            {"m_Effects_Slider", M(g->m_Effects_Slider)},
                            {"m_ScreenShake_Btn", M(g->m_ScreenShake_Btn)},
                            {"m_CloseSetting_Btn", M(g->m_CloseSetting_Btn)}});
  // The wallet, like the arsenal further down, has three places for keys.
  EXPECT_EQ(g->m_Key_List->childCount(), 3);

  auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
  // Unusual spellings such as m_Clam_Btn and m_GlveUp_Btn are part of the names: member and object
  // must agree on them, so correcting only one side fails here.
  ExpectMembers("ZK_Result", {{"m_AwardWeaponProgress_Obj", M(r->m_AwardWeaponProgress_Obj)},
                              {"m_AwardWeaponProgress_Anim_obj", M(r->m_AwardWeaponProgress_Anim_obj)},
                              {"m_Stroke_Img", M(r->m_Stroke_Img)},
                              {"m_AwardWeaponProgress_Mask", M(r->m_AwardWeaponProgress_Mask)},
                              {"m_AwardWeaponProgress_Img", M(r->m_AwardWeaponProgress_Img)},
                              {"m_AwardWeaponProgress_Text", M(r->m_AwardWeaponProgress_Text)},
                              {"m_Gold_Obj", M(r->m_Gold_Obj)},
                              {"m_Btn_List_0", M(r->m_Btn_List_0)},
                              {"m_Clam_Btn", M(r->m_Clam_Btn)},
                              {"m_GlveUp_Btn", M(r->m_GlveUp_Btn)},
                              {"m_Btn_List_1", M(r->m_Btn_List_1)},
                              {"m_DrawAward_Btn", M(r->m_DrawAward_Btn)},
                              {"m_DoubleDraw_Btn", M(r->m_DoubleDraw_Btn)},
                              {"m_Btn_List_2", M(r->m_Btn_List_2)},
                              {"m_Next_Btn", M(r->m_Next_Btn)},
                              {"m_OpenGift_Btn", M(r->m_OpenGift_Btn)},
                              {"m_ChallengeProgress_Obj", M(r->m_ChallengeProgress_Obj)},
                              {"m_ChallengeProgress_Slider_List", M(r->m_ChallengeProgress_Slider_List)}});
  // Five marks go with four sliders, one fewer. Changing the number of marks means looking at the
  // slider list too.
  EXPECT_EQ(r->m_ChallengeProgress_Obj->childCount(), 5);
  EXPECT_EQ(r->m_ChallengeProgress_Slider_List->childCount(), 4);
  EXPECT_TRUE(r->m_FlyGold_Tmpl);

  // The two chest screens share several member names, m_Award_Obj and m_OpenGift_List_Obj among
  // them. A name is thus unique only within its screen, and a search by name has to start from the
  // right one.
  auto* k = Screen<KeyChestScreen>(ScreenId::UI_OpenGift);
  ExpectMembers("ZK_OpenGift", {{"m_Award_Obj", M(k->m_Award_Obj)},
                                {"m_OpenGift_List_Obj", M(k->m_OpenGift_List_Obj)},
                                {"m_Bottom_Tra_0", M(k->m_Bottom_Tra_0)},
                                {"m_Key_List", M(k->m_Key_List)},
                                {"m_Bottom_Tra_1", M(k->m_Bottom_Tra_1)},
                                {"m_FreeAddKey_Btn", M(k->m_FreeAddKey_Btn)},
                                {"m_Return_Btn", M(k->m_Return_Btn)}});
  // The key screen lays out nine chests, the challenge screen below only three.
  EXPECT_EQ(k->m_OpenGift_List_Obj->childCount(), 9);
  auto* c = Screen<ChallengeChestScreen>(ScreenId::UI_OpenGift_2);
  ExpectMembers("ZK_OpenGift_2", {{"m_Award_Obj", M(c->m_Award_Obj)},
                                  {"m_Award_Img_Obj", M(c->m_Award_Img_Obj)},
                                  {"m_OpenGift_List_Obj", M(c->m_OpenGift_List_Obj)},
                                  {"m_Return_Btn_Obj", M(c->m_Return_Btn_Obj)}});
  EXPECT_EQ(c->m_OpenGift_List_Obj->childCount(), 3);

  auto* l = Screen<LoadingScreen>(ScreenId::UI_Loading);
  ExpectMembers("ZK_Loading", {{"m_Panel_Obj", M(l->m_Panel_Obj)},
                               {"m_Loading_Slider", M(l->m_Loading_Slider)},
                               {"m_LoadingInfo_Text", M(l->m_LoadingInfo_Text)}});
  auto* n = Screen<NetworkDialog>(ScreenId::UI_Network);
  ExpectMembers("ZK_Network", {{"m_Refresh_Btn_Obj", M(n->m_Refresh_Btn_Obj)}});
  auto* gain = Screen<GainDialog>(ScreenId::UI_Gain);
  // The gain and try-out dialogs both have m_Award_Obj, m_Weapon_Img_Obj and m_Return_Btn, each
  // pointing into its own layout.
  ExpectMembers("ZK_Gain", {{"m_Award_Obj", M(gain->m_Award_Obj)},
                            {"m_Weapon_Img_Obj", M(gain->m_Weapon_Img_Obj)},
                            {"m_Return_Btn", M(gain->m_Return_Btn)}});
  auto* p = Screen<PromptDialog>(ScreenId::UI_Prompt);
  ExpectMembers("ZK_Prompt", {{"m_Prompt_Text", M(p->m_Prompt_Text)}});
  auto* rate = Screen<RateDialog>(ScreenId::UI_Rate);
  ExpectMembers("ZK_Rate",
                {{"m_Retrun_Btn_Obj", M(rate->m_Retrun_Btn_Obj)}, {"m_Evaluate_Btn_Obj", M(rate->m_Evaluate_Btn_Obj)}});
  auto* rl = Screen<ReliveDialog>(ScreenId::UI_Relive);
  // m_MapProgress_List here is the dialog's own list, separate from the one of the same name on
  // the main screen.
  ExpectMembers("ZK_Relive", {{"m_MapProgress_List", M(rl->m_MapProgress_List)},
                              {"m_NoThanks_Btn_Obj", M(rl->m_NoThanks_Btn_Obj)},
                              {"m_Relive_Btn_Obj", M(rl->m_Relive_Btn_Obj)},
                              {"m_Skip_Btn_Obj", M(rl->m_Skip_Btn_Obj)}});
  auto* t = Screen<TryOutDialog>(ScreenId::UI_TryOut);
  ExpectMembers("ZK_TryOut", {{"m_Award_Obj", M(t->m_Award_Obj)},
                              {"m_Weapon_Img_Obj", M(t->m_Weapon_Img_Obj)},
                              {"m_FreeGet_Btn", M(t->m_FreeGet_Btn)},
                              {"m_Return_Btn", M(t->m_Return_Btn)}});
  auto* h = Screen<HandbookScreen>(ScreenId::UI_Handbook);
  ExpectMembers("ZK_Handbook", {{"m_Map_List", M(h->m_Map_List)}, {"m_Return_Btn_Obj", M(h->m_Return_Btn_Obj)}});
  // The card backgrounds come as a set of four, while the unlock picture is a single sprite that
  // only has to be set.
  EXPECT_EQ(h->m_ItemBG_Sprites.size(), 4u);
  EXPECT_TRUE(h->m_ItemUnlock_Sprite);

  auto* a = Screen<ArsenalScreen>(ScreenId::UI_Arsenal);
  // Case counts as well: m_Buy_Btn_obj ends in a small letter, while m_AddGold_Btn_Obj beside it
  // does not.
  ExpectMembers("ZK_Arsenal", {{"m_CurWeapon_Img_Obj", M(a->m_CurWeapon_Img_Obj)},
                               {"m_CurWeaponName_Text_Obj", M(a->m_CurWeaponName_Text_Obj)},
                               {"m_Arsenal_ScrollView_Obj", M(a->m_Arsenal_ScrollView_Obj)},
                               {"m_Arsenal_Content", M(a->m_Arsenal_Content)},
                               {"m_Page_List", M(a->m_Page_List)},
                               {"m_CurPage_Img_Obj", M(a->m_CurPage_Img_Obj)},
                               {"m_PageType_Text_Obj", M(a->m_PageType_Text_Obj)},
                               {"m_GoldBtn_List", M(a->m_GoldBtn_List)},
                               {"m_Buy_Btn_obj", M(a->m_Buy_Btn_obj)},
                               {"m_AddGold_Btn_Obj", M(a->m_AddGold_Btn_Obj)},
                               {"m_Key_Obj", M(a->m_Key_Obj)},
                               {"m_Key_List", M(a->m_Key_List)},
                               {"m_Retrun_Btn", M(a->m_Retrun_Btn)},
                               {"m_Panle_Obj", M(a->m_Panle_Obj)}});
  EXPECT_EQ(a->m_Item_Sprites.size(), 3u);
  EXPECT_EQ(a->m_Key_List->childCount(), 3);
  // At least three children are needed for index 2 to be valid; more are allowed.
  EXPECT_GE(a->m_Key_Obj->childCount(), 3) << "child 2 shows after the rest";
  EXPECT_NE(a->Pager(), nullptr);
  // The pattern page: nine slots, each with its colour and locked pictures, equipped mark and time.
  ArsenalPage* page = a->Page(0);
  ASSERT_NE(page, nullptr);
  // The count is exact, because a further child on the page would not belong to any slot.
  EXPECT_EQ(page->gameObject()->childCount(), ArsenalScreen::kSlotsPerPage);
  for (int i = 0; i < ArsenalScreen::kSlotsPerPage; ++i) {
    // The slot component is fetched by its number, and the name check below ties that number to
    // the object: Item(0) must be Item_0, and so on up to the last slot.
    ArsenalSlot* slot = page->Item(i);
    ASSERT_NE(slot, nullptr) << "slot " << i;
    EXPECT_EQ(slot->gameObject()->name(), "Item_" + std::to_string(i));
    // Four is the least that holds the weapon, locked, equipped and time children; a slot may have
    // more.
    EXPECT_GE(slot->gameObject()->childCount(), 4) << "slot " << i;
  }
  // The price and amount texts sit in child 0 of the gold buttons.
  EXPECT_NE(ui::FindText(ui::Child(a->m_Buy_Btn_obj.get(), 0)), nullptr);
  // Only the presence of a text is checked, since the amounts themselves depend on the state of
  // the game.
  EXPECT_NE(ui::FindText(ui::Child(a->m_AddGold_Btn_Obj.get(), 0)), nullptr);

  auto* ach = Screen<AchievementsScreen>(ScreenId::UI_Achieve);
  ExpectMembers("ZK_Achieve",
                {{"m_Achieve_List", M(ach->m_Achieve_List)}, {"m_Return_Btn_Obj", M(ach->m_Return_Btn_Obj)}});
  EXPECT_TRUE(ach->m_Achieve_Scroll);
  // Rows are components with members of their own, so they need a list apart from the screen's.
  AchievementItem* row = ach->Row(0);
  ASSERT_NE(row, nullptr) << "row 0 is the pattern of every row";
  // Only row 0 is checked. As it is the pattern of the others, a wrong name here would be repeated
  // in each row.
  ExpectMembers("ZK_Achieve_Item", {{"m_Tag_Img", M(row->m_Tag_Img)},
                                    {"m_TagNum_Img", M(row->m_TagNum_Img)},
                                    {"m_AchieveInfo_Text", M(row->m_AchieveInfo_Text)},
                                    {"m_Achieve_Slider", M(row->m_Achieve_Slider)},
                                    {"m_AchieveProgress_Text", M(row->m_AchieveProgress_Text)},
                                    {"m_Award_Obj", M(row->m_Award_Obj)},
                                    {"m_Weapon_Img", M(row->m_Weapon_Img)},
                                    {"m_Award_Img", M(row->m_Award_Img)},
                                    {"m_AwardNum_Text", M(row->m_AwardNum_Text)},
                                    {"m_DrawAward_Btn_Obj", M(row->m_DrawAward_Btn_Obj)},
                                    {"m_FreeDrawAward_Btn_Obj", M(row->m_FreeDrawAward_Btn_Obj)},
                                    {"m_Effect_Obj", M(row->m_Effect_Obj)},
                                    {"m_Tick_Img_Obj", M(row->m_Tick_Img_Obj)}});

  auto* toast = Screen<AchievementPrompt>(ScreenId::UI_AchievePrompt);
  // The toast has its own objects for the tag, slider, progress and tick, mostly named as in a
  // row. The info text differs: m_Achieve_Info_Text here, m_AchieveInfo_Text in the row, so the
  // two names cannot be swapped.
  ExpectMembers("ZK_AchievePrompt", {{"m_AchievePrompt_Item_Obj", M(toast->m_AchievePrompt_Item_Obj)},
                                     {"m_Tag_Img", M(toast->m_Tag_Img)},
                                     {"m_TagNum_Img", M(toast->m_TagNum_Img)},
                                     {"m_Achieve_Info_Text", M(toast->m_Achieve_Info_Text)},
                                     {"m_Achieve_Slider", M(toast->m_Achieve_Slider)},
                                     {"m_AchieveProgress_Text", M(toast->m_AchieveProgress_Text)},
                                     {"m_Tick_Img_Obj", M(toast->m_Tick_Img_Obj)},
                                     {"m_Close_Btn_Obj", M(toast->m_Close_Btn_Obj)}});
  // Compared as a float, with a small tolerance for rounding.
  EXPECT_FLOAT_EQ(toast->showTime, 5.f);

  auto* guide = Screen<NewbieGuide>(ScreenId::UI_NewGuide);
  ExpectMembers("ZK_NewbieGuide", {{"m_HollowOutMask_Obj", M(guide->m_HollowOutMask_Obj)},
                                   {"m_TargetMash_Obj", M(guide->m_TargetMash_Obj)},
                                   {"m_PromptTargetMash_Obj", M(guide->m_PromptTargetMash_Obj)},
                                   {"m_Hand_Obj", M(guide->m_Hand_Obj)},
                                   {"m_Info_Obj", M(guide->m_Info_Obj)},
                                   {"m_Info_Text", M(guide->m_Info_Text)}});
  // Fatal, because the next line follows the reference.
  ASSERT_TRUE(guide->outMask);
  // The guide holds the mask twice, as a component and as an object. Both must lead to the same
  // object, or changing one would leave the other untouched.
  EXPECT_EQ(guide->outMask->gameObject(), guide->m_HollowOutMask_Obj.get());
  EXPECT_GE(guide->m_Hand_Obj->childCount(), 1) << "child 0 is the hand's picture";
}

TEST_F(LayoutTest, LabelsFollowTheLanguage) {
  // The label's object is named after its text key, so the last part of the path is also the key
  // used for the lookup below.
  GameObject* start = Find("Canvas/UI_Main/m_StartGame_Btn_Obj/txt_main_start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(ui::GetText(start), "PLAY");
  // The language is set directly in the text table, without opening the screen again, so the
  // existing label has to show the new text by itself.
  Texts::SetLang(Lang::Spain);
  EXPECT_EQ(ui::GetText(start), Texts::GetTxt("txt_main_start"));
  // Shows that the text really changed; the check above would also pass if the key still gave the
  // English word.
  EXPECT_NE(ui::GetText(start), "PLAY");
  // Going back proves that the label keeps following after the first switch and does not merely
  // take a new text once.
  Texts::SetLang(Lang::English);
  EXPECT_EQ(ui::GetText(start), "PLAY");
}

}  // namespace
}  // namespace stest
