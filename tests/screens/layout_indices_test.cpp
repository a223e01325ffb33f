// The children a screen reads by a named index are the ones its layout put there.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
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

}  // namespace
}  // namespace stest
