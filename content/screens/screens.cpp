/*
 * Assembles the interface's object tree and wires the screens together. The canvas comes first
 * because every screen is made as its child, and the play anchor precedes the main screen, which
 * receives it. Once the screens exist, the manager on the canvas gets its table of them, and the
 * wallet links are then made by looking screens up in that table. The coin template is registered
 * separately and is built only when the scene asks for it.
 */
#include "content/screens/screens.h"

#include "config/zk_config.h"
#include "content/screens/layout_kit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/style_kit.h"
#include "screens/zk_gold.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#include "ui/widgets.h"

namespace content {

using eng::GameObject;
using UIID = ZK_Config::UIID;

void RegisterScreenTemplates() {
  eng::Scene::RegisterTemplate(kFlyGold, [] {
    GameObject* coin = eng::CreateUIObject("FlyGold", nullptr);
    coin->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96});
    auto* img = coin->AddComponent<eng::Image>();
    img->sprite = eng::StyleKit::Icon("coin");
    // The coin flies over other widgets, so it must not catch touches meant for them.
    img->raycastTarget = false;
    coin->AddComponent<Gold_Anim>();
    return coin;
  });
}

GameObject* BuildInterface() {
  ui::InstallTextWriter();
  GameObject* play = BuildPlayAnchor();
  eng::Canvas* canvas = eng::Canvas::Create(kCanvasName);
  GameObject* root = canvas->gameObject();

  // In table order, so that a later screen draws above an earlier one until one is raised.
  struct Entry {
    UIID id;
    GameObject* obj;
  };
  // A braced list is evaluated left to right, so the builders run in the order written here.
  std::vector<Entry> built = {
      {UIID::UI_Main, BuildMainScreen(root, play)},   {UIID::UI_Arsenal, BuildArsenalScreen(root)},
      {UIID::UI_Result, BuildResultScreen(root)},     {UIID::UI_OpenGift, BuildOpenGiftScreen(root)},
      {UIID::UI_Gain, BuildGainScreen(root)},         {UIID::UI_Gold, BuildGoldScreen(root)},
      {UIID::UI_Prompt, BuildPromptScreen(root)},     {UIID::UI_Rate, BuildRateScreen(root)},
      {UIID::UI_Relive, BuildReliveScreen(root)},     {UIID::UI_OpenGift_2, BuildOpenGift2Screen(root)},
      {UIID::UI_Loading, BuildLoadingScreen(root)},   {UIID::UI_Network, BuildNetworkScreen(root)},
      {UIID::UI_TryOut, BuildTryOutScreen(root)},     {UIID::UI_Handbook, BuildHandbookScreen(root)},
      {UIID::UI_Achieve, BuildAchieveScreen(root)},   {UIID::UI_AchievePrompt, BuildAchievePromptScreen(root)},
      {UIID::UI_NewGuide, BuildNewGuideScreen(root)},
  };

  auto* manager = root->AddComponent<UIManager>();
  // Keyed by the identifier's number, not by position in the list, so reordering the list changes
  // drawing order but not lookup.
  for (const Entry& e : built) manager->Uis[static_cast<int>(e.id)] = e.obj;

  // The screens that show the wallet bar while they are open (gold flies to it on the paying ones).
  GameObject* wallet = manager->findUi(UIID::UI_Gold);
  // Must follow the filling of the table, which findUi reads. A screen without a UIParent is
  // skipped.
  for (UIID id : {UIID::UI_Main, UIID::UI_Arsenal, UIID::UI_Result, UIID::UI_OpenGift, UIID::UI_OpenGift_2})
    if (GameObject* o = manager->findUi(id))
      if (auto* p = o->GetComponent<UIParent>()) p->goldpage = wallet;
  return root;
}

}  // namespace content
