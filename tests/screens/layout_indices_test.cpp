// The children a screen reads by a named index are the ones its layout put there.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "screens/dialogs.h"
#include "screens/arsenal_screen.h"
#include "screens/wallet_bar.h"
#include "screens/main_screen.h"
#include "screens/newbie_guide.h"
#include "screens/chest_screens.h"
#include "screens/result_screen.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"
#include "ui/widgets.h"

namespace stest {
namespace {

// Adds nothing to the scene fixture. The tests compare two things that must be changed together:
// the index constants in the screens and the order in which the layouts create children. A child
// inserted before others shifts their indices, and a lookup by number would then still succeed but
// give the wrong object, so the tests check names, component types or identity as well.
class LayoutIndicesTest : public GameSceneTest {};

// A child a screen reaches by a named index, and the name its layout gives the child there.
struct NamedChild {
  // Used only in failure messages, to tell which row went wrong.
  const char* what;
  // May be null when an earlier lookup failed; the row then fails by itself and the rows after it
  // are still checked.
  GameObject* parent;
  int index;
  const char* name;
};

// Each row's child, or null (with a failure) when the layout put another one there.
std::vector<GameObject*> ExpectNamedChildren(const std::vector<NamedChild>& rows) {
  // One entry is added for each row, even a failed one, so the result has the length and order of
  // the rows and callers can pick entry 5 for row 5.
  std::vector<GameObject*> found;
  for (const NamedChild& row : rows) {
    GameObject* c = row.parent ? ui::Child(row.parent, row.index) : nullptr;
    // These checks are not fatal for two reasons: all rows get reported in one run, and the
    // framework's fatal checks cannot be used in a function that returns a value.
    EXPECT_NE(row.parent, nullptr) << row.what;
    EXPECT_NE(c, nullptr) << row.what;
    if (c) {
      EXPECT_EQ(c->name(), row.name) << row.what;
    }
    // A child with the wrong name is returned as null, so callers skip their component checks
    // instead of reporting a second failure about an unrelated object.
    found.push_back(c && c->name() == row.name ? c : nullptr);
  }
  return found;
}

TEST_F(LayoutIndicesTest, TheWalletSettingsChildrenSitAtTheirNamedIndices) {
  auto* g = Screen<WalletBar>(ScreenId::UI_Gold);
  ASSERT_NE(g, nullptr);
  // Both switches are read through the same constant, so their layouts must keep the icon at the
  // same place.
  for (GameObject* sw : {g->m_Sound_Btn.get(), g->m_Shake_Btn.get()}) {
    ASSERT_NE(sw, nullptr);
    GameObject* icon = ui::Child(sw, WalletBar::kSwitchIcon);
    ASSERT_NE(icon, nullptr) << sw->name();
    EXPECT_EQ(icon->name(), "Icon") << sw->name();
  }
  GameObject* lamp = ui::Child(g->m_ScreenShake_Btn, WalletBar::kShakeLamp);
  GameObject* state = ui::Child(g->m_ScreenShake_Btn, WalletBar::kShakeState);
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(state, nullptr);
  // The lamp and the state are told apart by their component rather than by name, so swapping the
  // two children in the layout fails here.
  EXPECT_NE(lamp->GetComponent<eng::Image>(), nullptr) << "the lamp is a picture";
  EXPECT_NE(ui::FindText(state), nullptr) << "the state is a text";
}

TEST_F(LayoutIndicesTest, TheLanguageButtonsNameTheirLanguageAtTheNamedIndex) {
  auto* g = Screen<WalletBar>(ScreenId::UI_Gold);
  ASSERT_NE(g, nullptr);
  // The settings row and both buttons of the offer share one index constant; moving the name in
  // one of them means moving it in all three.
  std::vector<GameObject*> names = ExpectNamedChildren({
      {"the settings' language", g->m_Language_Btn, WalletBar::kLanguageName, "Name"},
      {"the offered language", g->m_LangOfferYes_Btn, WalletBar::kLanguageName, "Name"},
      {"the language kept", g->m_LangOfferNo_Btn, WalletBar::kLanguageName, "Name"},
  });
  for (GameObject* n : names) {
    // A null entry has already been reported by the helper.
    if (n) {
      EXPECT_NE(ui::FindText(n), nullptr) << n->parent()->name() << ": the name is a text";
    }
  }
}

TEST_F(LayoutIndicesTest, TheArsenalChildrenSitAtTheirNamedIndices) {
  auto* a = Screen<ArsenalScreen>(ScreenId::UI_Arsenal);
  ASSERT_NE(a, nullptr);
  ArsenalPage* page = a->Page(0);
  ASSERT_NE(page, nullptr);
  // The first slot of the first page stands for the others here. Item gives the slot component, so
  // its object is taken only when the component exists.
  GameObject* slot = page->Item(0) ? page->Item(0)->gameObject() : nullptr;
  ASSERT_NE(slot, nullptr);
  const std::pair<int, const char*> slotChildren[] = {{ArsenalSlot::kWeapon, "Weapon"},
                                                      {ArsenalSlot::kLocked, "Locked"},
                                                      {ArsenalSlot::kEquipped, "Equipped"},
                                                      {ArsenalSlot::kTime, "Time"}};
  for (auto& [index, name] : slotChildren) {
    GameObject* c = ui::Child(slot, index);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->name(), name);
  }
  // Compared by identity instead of by name: the child at this index has to be the very object
  // that the screen holds as a member, since both ways lead to the same button.
  EXPECT_EQ(ui::Child(a->m_GoldBtn_List, ArsenalScreen::kFreeGoldButton), a->m_AddGold_Btn_Obj.get());
  for (GameObject* b : {a->m_Buy_Btn_obj.get(), a->m_AddGold_Btn_Obj.get()}) {
    GameObject* amount = ui::Child(b, ArsenalScreen::kGoldButtonAmount);
    ASSERT_NE(amount, nullptr) << b->name();
    EXPECT_EQ(amount->name(), "Amount") << b->name();
  }
  GameObject* info = ui::Child(a->m_Key_Obj, ArsenalScreen::kKeyInfo);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(ui::FindText(info), nullptr) << "the line that says where keys are found";
  // The comparison below would also hold if both texts were blank, so the line must have content
  // as well.
  EXPECT_FALSE(ui::GetText(info).empty());
  EXPECT_EQ(ui::GetText(info), ui::Txt("txt_arsenal_key_info", ""));
}

TEST_F(LayoutIndicesTest, TheMainScreenChildrenSitAtTheirNamedIndices) {
  auto* m = Screen<MainScreen>(ScreenId::UI_Main);
  ASSERT_NE(m, nullptr);
  // These three are fetched first because they serve as parents in the table below: the slot holds
  // the frame, the frame holds the map picture, and the hand holds its own picture.
  GameObject* slot = ui::Child(m->m_MapProgress_List, 0);
  GameObject* frame = ui::Child(slot, MainScreen::kSlotFrame);
  GameObject* hand = ui::Child(m->m_PromptAnim_Obj, MainScreen::kPromptHand);
  // The checks after the table pick results by row number: 2 is the level label, 3 the count, 5
  // the map picture, 6 the arsenal icon and 8 the hand's picture. A row added in the middle shifts
  // these numbers, so add new rows at the end or renumber the checks.
  std::vector<GameObject*> c = ExpectNamedChildren({
      {"the achievements button's dot", m->m_Achieve_Btn_Obj, MainScreen::kButtonDot, "Dot"},
      {"the side panel button's dot", m->m_OpenLeft_Btn_Obj, MainScreen::kButtonDot, "Dot"},
      {"the level label", m->m_Progress_Tra_Obj, MainScreen::kLevelLabel, "Level"},
      {"the block count", m->m_EnemyNum_Obj, MainScreen::kCountText, "Text"},
      {"a map slot's frame", slot, MainScreen::kSlotFrame, "Frame"},
      {"the map picture in the frame", frame, MainScreen::kFramePicture, "Image"},
      {"the arsenal's tilting icon", m->m_OpenArsenal_Btn, MainScreen::kArsenalIcon, "Icon"},
      {"the prompt's moving hand", m->m_PromptAnim_Obj, MainScreen::kPromptHand, "Hand"},
      {"the hand's picture", hand, MainScreen::kHandPicture, "Picture"},
  });
  // What the screen does with them: writes the level and the count, sets the pictures, tilts the icon.
  if (c[2]) {
    EXPECT_NE(ui::FindText(c[2]), nullptr) << "the level label is a text";
  }
  if (c[3]) {
    EXPECT_NE(ui::FindText(c[3]), nullptr) << "the count is a text";
  }
  if (c[5]) {
    EXPECT_NE(c[5]->GetComponent<eng::Image>(), nullptr) << "the map picture is a picture";
  }
  if (c[6]) {
    // The name alone would not show that the animation component still sits on this child and not
    // on the button around it.
    EXPECT_NE(c[6]->GetComponent<RotateAndScale_Anim>(), nullptr) << "the icon tilts";
  }
  if (c[8]) {
    EXPECT_NE(c[8]->GetComponent<eng::Image>(), nullptr) << "the hand is a picture";
  }
}

TEST_F(LayoutIndicesTest, TheChestChildrenSitAtTheirNamedIndicesOnBothChestScreens) {
  auto* keys = Screen<KeyChestScreen>(ScreenId::UI_OpenGift);
  auto* challenge = Screen<ChallengeChestScreen>(ScreenId::UI_OpenGift_2);
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(challenge, nullptr);
  // The two screens have chests of their own but share the GiftChest indices, so both lists go
  // through the same checks.
  for (GameObject* list : {keys->m_OpenGift_List_Obj.get(), challenge->m_OpenGift_List_Obj.get()}) {
    SCOPED_TRACE(list->parent()->name());
    GameObject* chest = ui::Child(list, 0);
    // The indices are nested: closed and opened parts lie directly in the chest, the gold label
    // and the weapon in the opened part, and the amount in the gold label.
    GameObject* content = ui::Child(chest, GiftChest::kContent);
    GameObject* gold = ui::Child(content, GiftChest::kGoldLabel);
    std::vector<GameObject*> c = ExpectNamedChildren({
        {"the closed chest", chest, GiftChest::kClosed, "Closed"},
        {"the opened content", chest, GiftChest::kContent, "Open"},
        {"the gold label", content, GiftChest::kGoldLabel, "Gold"},
        {"the gold amount", gold, GiftChest::kGoldAmount, "Amount"},
        {"the weapon picture", content, GiftChest::kWeapon, "Weapon"},
    });
    if (c[3]) {
      EXPECT_NE(ui::FindText(c[3]), nullptr) << "the amount is a text";
    }
    if (c[4]) {
      EXPECT_NE(c[4]->GetComponent<eng::Image>(), nullptr) << "the weapon is a picture";
    }
  }
  // The chests' own members are the same children.
  for (int i = 0; i < keys->m_OpenGift_List_Obj->childCount(); ++i) {
    // The table above looked only at the first chest; here each chest in the key list is visited,
    // as each one holds references of its own.
    GameObject* chest = keys->m_OpenGift_List_Obj->GetChild(i);
    auto* item = chest->GetComponent<KeyChest>();
    ASSERT_NE(item, nullptr) << chest->name();
    // A chest part can be reached by member or by index. If the two disagreed, code using one
    // would show or hide a different object than code using the other.
    EXPECT_EQ(item->m_Gift_Anim_Obj.get(), ui::Child(chest, GiftChest::kClosed)) << chest->name();
    EXPECT_EQ(item->m_Award_Obj.get(), ui::Child(chest, GiftChest::kContent)) << chest->name();
  }
  std::vector<GameObject*> prize =
      ExpectNamedChildren({{"the key chests' prize", keys->m_Award_Obj, KeyChestScreen::kPrize, "Prize"}});
  // Entry 0 exists even if the lookup failed, because the helper returns one entry per row; only
  // its value may be null.
  if (prize[0]) {
    EXPECT_NE(prize[0]->GetComponent<eng::Image>(), nullptr) << "the prize is a picture";
  }
}

TEST_F(LayoutIndicesTest, TheResultScreenChildrenSitAtTheirNamedIndices) {
  auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
  ASSERT_NE(r, nullptr);
  // The collect and triple buttons share kCollectAmount, while the gold panel has an index of its
  // own.
  std::vector<GameObject*> amounts = ExpectNamedChildren({
      {"the collect button's amount", r->m_DrawAward_Btn, ResultScreen::kCollectAmount, "Amount"},
      {"the triple button's amount", r->m_DoubleDraw_Btn, ResultScreen::kCollectAmount, "Amount"},
      {"the gold panel's amount", r->m_Gold_Obj, ResultScreen::kGoldAmount, "Amount"},
  });
  for (GameObject* a : amounts) {
    if (a) {
      EXPECT_NE(ui::FindText(a), nullptr) << a->parent()->name() << ": the amount is a text";
    }
  }
  // The star of each level done before the challenge, the marks in order.
  for (int i = 0; i < 4; ++i) {
    // Only the first four marks, Mark_0 to Mark_3, are expected to hold a star, so the loop does
    // not run to the child count.
    GameObject* mark = ui::Child(r->m_ChallengeProgress_Obj, i);
    ASSERT_NE(mark, nullptr) << i;
    EXPECT_EQ(mark->name(), "Mark_" + std::to_string(i));
    std::vector<GameObject*> done = ExpectNamedChildren({{"a level's star", mark, ResultScreen::kMarkDone, "Done"}});
    if (done[0]) {
      EXPECT_NE(done[0]->GetComponent<eng::Image>(), nullptr) << i;
    }
  }
}

TEST_F(LayoutIndicesTest, TheTutorialHandHoldsItsPictureAtTheNamedIndex) {
  auto* g = Screen<NewbieGuide>(ScreenId::UI_NewGuide);
  ASSERT_NE(g, nullptr);
  std::vector<GameObject*> picture =
      ExpectNamedChildren({{"the tutorial hand's picture", g->m_Hand_Obj, NewbieGuide::kHandPicture, "Picture"}});
  // The picture is a child of the hand, so the image component is looked for there and not on
  // m_Hand_Obj itself.
  if (picture[0]) {
    EXPECT_NE(picture[0]->GetComponent<eng::Image>(), nullptr) << "the hand is a picture";
  }
}

TEST_F(LayoutIndicesTest, TheAlbumQuarterMasksHoldTheirPicturesAtTheNamedIndex) {
  auto* h = Screen<HandbookScreen>(ScreenId::UI_Handbook);
  ASSERT_NE(h, nullptr);
  // The first album card is the sample; its component gives the list of masks, and each mask in
  // turn holds one picture.
  GameObject* item = ui::Child(h->m_Map_List, 0);
  ASSERT_NE(item, nullptr);
  auto* card = item->GetComponent<HandbookCard>();
  ASSERT_NE(card, nullptr);
  std::vector<NamedChild> rows;
  for (int q = 0; q < 4; ++q)
    rows.push_back({"a quarter mask's picture", ui::Child(card->m_Mask_List_Obj, q), HandbookCard::kQuarterPicture,
                    "Picture"});
  // The vector returned by the helper lives until the loop ends, so iterating over it directly is
  // valid.
  for (GameObject* p : ExpectNamedChildren(rows)) {
    if (p) {
      EXPECT_NE(p->GetComponent<eng::Image>(), nullptr) << p->parent()->name();
    }
  }
}

}  // namespace
}  // namespace stest
