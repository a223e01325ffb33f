// The layout kit's binding of a made element to the screen member named like it.
#include <gtest/gtest.h>

#include "content/screens/layout_kit.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

using namespace content::kit;

// Members as a screen holds them: objects, and components.
struct Owner {
  eng::Ref<GameObject> m_Box_Obj, m_Whole_Obj, m_Go_Btn_Obj;
  eng::Ref<eng::Button> m_Go_Btn;
  eng::Ref<eng::Text> m_Count_Text;
};

class LayoutKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFromScratch();
    scene = std::make_unique<eng::Scene>();
    canvas = eng::Canvas::Create("Canvas")->gameObject();
  }
  void TearDown() override {
    scene.reset();
    StartFromScratch();
  }
  std::unique_ptr<eng::Scene> scene;
  GameObject* canvas = nullptr;
};

TEST_F(LayoutKitTest, ABoundElementIsNamedAfterItsMemberAndKeptThere) {
  Owner o;
  // The maker's own arguments follow the name unchanged.
  GameObject* box = PS_BIND(&o, m_Box_Obj, Group, canvas, {120, 40}, {10, 20});
  EXPECT_EQ(box->name(), "m_Box_Obj");
  EXPECT_EQ(o.m_Box_Obj.get(), box);
  EXPECT_EQ(box->GetComponent<eng::RectTransform>()->size().x, 120);
  EXPECT_EQ(box->GetComponent<eng::RectTransform>()->size().y, 40);
  // A maker that takes nothing after the name.
  GameObject* whole = PS_BIND(&o, m_Whole_Obj, Fill, canvas);
  EXPECT_EQ(whole->name(), "m_Whole_Obj");
  EXPECT_EQ(o.m_Whole_Obj.get(), whole);
  // A component kept in a member that holds objects is kept as its object; in a member of its own
  // kind, as itself.
  eng::Button* b = PS_BIND(&o, m_Go_Btn_Obj, Button, canvas, "", Btn::Green, {200, 100});
  EXPECT_EQ(b->gameObject()->name(), "m_Go_Btn_Obj");
  EXPECT_EQ(o.m_Go_Btn_Obj.get(), b->gameObject());
  eng::Button* b2 = PS_BIND(&o, m_Go_Btn, Button, canvas, "", Btn::Blue, {200, 100});
  EXPECT_EQ(b2->gameObject()->name(), "m_Go_Btn");
  EXPECT_EQ(o.m_Go_Btn.get(), b2);
  eng::Text* t = PS_BIND(&o, m_Count_Text, Text, canvas, "7", 40, eng::palette::White, {100, 50});
  EXPECT_EQ(t->gameObject()->name(), "m_Count_Text");
  EXPECT_EQ(o.m_Count_Text.get(), t);
  EXPECT_EQ(t->text, "7");
}

}  // namespace
}  // namespace stest
