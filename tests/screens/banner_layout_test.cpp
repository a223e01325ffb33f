// Nothing the player can press lies under the advert banner along the bottom edge (reference
// y 1760 to 1920: the tallest adaptive banner of a portrait phone). Every screen is opened as the
// game opens it, then every part of it that some moment of play shows is switched on, so a button
// that appears only later (a continue, a claim, a second offer) is checked too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "screens/wallet_bar.h"
#include "tests/screens/screen_fixture.h"

namespace stest {
namespace {

constexpr float kBannerTop = 1760.f;

class BannerLayoutTest : public GameSceneTest {
 protected:
  static void ShowAll(GameObject* o) {
    o->SetActive(true);
    for (int i = 0; i < o->childCount(); ++i) ShowAll(o->GetChild(i));
  }
  // The part of `o`'s rectangle the pointer can reach: inside every mask above it.
  static eng::Rect Reachable(GameObject* o) {
    eng::Rect r = o->GetComponent<eng::RectTransform>()->ScreenRect();
    for (GameObject* p = o->parent(); p; p = p->parent()) {
      auto* rt = p->GetComponent<eng::RectTransform>();
      if (rt && p->GetComponent<eng::Mask>()) r = eng::Rect::Intersect(r, rt->ScreenRect());
    }
    return eng::UISpace::ScreenRectToReference(r);
  }
  // Every button under `root` (interactable or not: it may become so) that reaches below the banner's
  // top edge.
  static void Collect(GameObject* root, std::vector<std::string>& under) {
    std::vector<eng::Button*> buttons;
    root->GetComponentsInChildren<eng::Button>(buttons, false);
    for (eng::Button* b : buttons) {
      eng::Rect r = Reachable(b->gameObject());
      if (r.Empty()) continue;
      if (r.yMax() > kBannerTop + 0.5f)
        under.push_back(b->gameObject()->Path() + " reaches y " + std::to_string(static_cast<int>(r.yMax())));
    }
  }
};

TEST_F(BannerLayoutTest, NoScreenPutsAButtonUnderTheBanner) {
  enum class How { Home, Play, Settings, Open };
  struct Case {
    const char* name;
    How how;
    ScreenId id;
  };
  std::vector<Case> cases = {
      {"home view", How::Home, ScreenId::UI_Main},
      {"a level's HUD and pause", How::Play, ScreenId::UI_Main},
      {"wallet bar and settings", How::Settings, ScreenId::UI_Gold},
      {"result", How::Open, ScreenId::UI_Result},
      {"key chests", How::Open, ScreenId::UI_OpenGift},
      {"challenge chests", How::Open, ScreenId::UI_OpenGift_2},
      {"arsenal", How::Open, ScreenId::UI_Arsenal},
      {"achievements", How::Open, ScreenId::UI_Achieve},
      {"album", How::Open, ScreenId::UI_Handbook},
      {"gain", How::Open, ScreenId::UI_Gain},
      {"rate", How::Open, ScreenId::UI_Rate},
      {"challenge over", How::Open, ScreenId::UI_Relive},
      {"try-out", How::Open, ScreenId::UI_TryOut},
      {"network", How::Open, ScreenId::UI_Network},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ToHome();
    GameObject* root = UIManager::GetUi(c.id);
    if (c.how == How::Play) {
      Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
      Run(0.8);
    } else if (c.how == How::Settings) {
      root = UIManager::OpenUI(c.id, ScreenId::UI_None);
      WalletBar::instance->OnShow_SettingUI_True();
    } else if (c.how == How::Open) {
      root = UIManager::OpenUI(c.id, ScreenId::UI_None);
      if (auto* p = root ? root->GetComponent<UIParent>() : nullptr) p->OnOpenedWith(1);
    }
    ASSERT_NE(root, nullptr);
    Run(2.5);  // entrance animations settle
    ShowAll(root);
    Run(2.5);
    eng::Canvas::RefreshAll();
    std::vector<std::string> under;
    Collect(root, under);
    for (const std::string& u : under) ADD_FAILURE() << c.name << ": " << u;
  }
}

}  // namespace
}  // namespace stest
