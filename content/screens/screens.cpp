#include "content/screens/screens.h"

#include "config/game_config.h"
#include "content/screens/layout_kit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/style_kit.h"
#include "screens/wallet_bar.h"
#include "ui/ui_helpers.h"
#include "ui/ui_manager.h"
#include "ui/widgets.h"

namespace content {

using eng::GameObject;
void RegisterScreenTemplates() {
  eng::Scene::RegisterTemplate(kFlyGold, [] {
    GameObject* coin = eng::CreateUIObject("FlyGold", nullptr);
    coin->GetComponent<eng::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {96, 96});
    auto* img = coin->AddComponent<eng::Image>();
    img->sprite = eng::StyleKit::Icon("coin");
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
    ScreenId id;
    GameObject* obj;
  };
  std::vector<Entry> built = {
      {ScreenId::UI_Main, BuildMainScreen(root, play)},   {ScreenId::UI_Arsenal, BuildArsenalScreen(root)},
      {ScreenId::UI_Result, BuildResultScreen(root)},     {ScreenId::UI_OpenGift, BuildOpenGiftScreen(root)},
      {ScreenId::UI_Gain, BuildGainScreen(root)},         {ScreenId::UI_Gold, BuildGoldScreen(root)},
      {ScreenId::UI_Prompt, BuildPromptScreen(root)},     {ScreenId::UI_Rate, BuildRateScreen(root)},
      {ScreenId::UI_Relive, BuildReliveScreen(root)},     {ScreenId::UI_OpenGift_2, BuildOpenGift2Screen(root)},
      {ScreenId::UI_Loading, BuildLoadingScreen(root)},   {ScreenId::UI_Network, BuildNetworkScreen(root)},
      {ScreenId::UI_TryOut, BuildTryOutScreen(root)},     {ScreenId::UI_Handbook, BuildHandbookScreen(root)},
      {ScreenId::UI_Achieve, BuildAchieveScreen(root)},   {ScreenId::UI_AchievePrompt, BuildAchievePromptScreen(root)},
      {ScreenId::UI_NewGuide, BuildNewGuideScreen(root)},
  };

  auto* manager = root->AddComponent<UIManager>();
  for (const Entry& e : built) manager->Uis[static_cast<int>(e.id)] = e.obj;

  // The screens that show the wallet bar while they are open (gold flies to it on the paying ones).
  GameObject* wallet = manager->findUi(ScreenId::UI_Gold);
  for (ScreenId id : {ScreenId::UI_Main, ScreenId::UI_Arsenal, ScreenId::UI_Result, ScreenId::UI_OpenGift, ScreenId::UI_OpenGift_2})
    if (GameObject* o = manager->findUi(id))
      if (auto* p = o->GetComponent<UIParent>()) p->goldpage = wallet;
  return root;
}

}  // namespace content
