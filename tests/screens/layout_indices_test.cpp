// The children a screen reads by a named index are the ones its layout put there.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "screens/zk_arsenal.h"
#include "screens/zk_gold.h"
#include "tests/screens/screen_fixture.h"
#include "ui/ui_helpers.h"

namespace stest {
namespace {

class LayoutIndicesTest : public GameSceneTest {};

TEST_F(LayoutIndicesTest, TheWalletSettingsChildrenSitAtTheirNamedIndices) {
  auto* g = Screen<ZK_Gold>(UIID::UI_Gold);
  ASSERT_NE(g, nullptr);
  for (GameObject* sw : {g->m_Sound_Btn.get(), g->m_Shake_Btn.get()}) {
    ASSERT_NE(sw, nullptr);
    GameObject* icon = ui::Child(sw, ZK_Gold::kSwitchIcon);
    ASSERT_NE(icon, nullptr) << sw->name();
    EXPECT_EQ(icon->name(), "Icon") << sw->name();
  }
  GameObject* lamp = ui::Child(g->m_ScreenShake_Btn, ZK_Gold::kShakeLamp);
  GameObject* state = ui::Child(g->m_ScreenShake_Btn, ZK_Gold::kShakeState);
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(state, nullptr);
  EXPECT_NE(lamp->GetComponent<eng::Image>(), nullptr) << "the lamp is a picture";
  EXPECT_NE(ui::FindText(state), nullptr) << "the state is a text";
}

TEST_F(LayoutIndicesTest, TheArsenalChildrenSitAtTheirNamedIndices) {
  auto* a = Screen<ZK_Arsenal>(UIID::UI_Arsenal);
  ASSERT_NE(a, nullptr);
  ZK_Arsenal_List* page = a->Page(0);
  ASSERT_NE(page, nullptr);
  GameObject* slot = page->Item(0) ? page->Item(0)->gameObject() : nullptr;
  ASSERT_NE(slot, nullptr);
  const std::pair<int, const char*> slotChildren[] = {{ZK_Arsenal_Item::kWeapon, "Weapon"},
                                                      {ZK_Arsenal_Item::kLocked, "Locked"},
                                                      {ZK_Arsenal_Item::kEquipped, "Equipped"},
                                                      {ZK_Arsenal_Item::kTime, "Time"}};
  for (auto& [index, name] : slotChildren) {
    GameObject* c = ui::Child(slot, index);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->name(), name);
  }
  EXPECT_EQ(ui::Child(a->m_GoldBtn_List, ZK_Arsenal::kFreeGoldButton), a->m_AddGold_Btn_Obj.get());
  for (GameObject* b : {a->m_Buy_Btn_obj.get(), a->m_AddGold_Btn_Obj.get()}) {
    GameObject* amount = ui::Child(b, ZK_Arsenal::kGoldButtonAmount);
    ASSERT_NE(amount, nullptr) << b->name();
    EXPECT_EQ(amount->name(), "Amount") << b->name();
  }
  GameObject* info = ui::Child(a->m_Key_Obj, ZK_Arsenal::kKeyInfo);
  ASSERT_NE(info, nullptr);
  ASSERT_NE(ui::FindText(info), nullptr) << "the line that says where keys are found";
  EXPECT_FALSE(ui::GetText(info).empty());
  EXPECT_EQ(ui::GetText(info), ui::Txt("txt_arsenal_key_info", ""));
}

}  // namespace
}  // namespace stest
