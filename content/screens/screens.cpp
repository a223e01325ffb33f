/*
 * Builds the interface from one table of screen builders, either in one go or a part at a time.
 * Each step appends a screen to a list that runs parallel to the table, and the last step uses
 * that match to fill the screen manager, then links the wallet bar to the screens that show it.
 * The flying coin's template is registered separately, and should be in place before the result
 * screens load it during their build.
 */
#include "content/screens/screens.h"
#include "config/screen_id.h"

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

namespace {
// The screens in table order, so that a later screen draws above an earlier one until one is raised.
struct ScreenEntry {
  ScreenId id;
  GameObject* (*build)(GameObject* canvas, GameObject* play);
};
// Adapts a builder that needs no play anchor to the table's two-argument signature. The builder is
// a template argument, so each use is an ordinary function whose address fits ScreenEntry::build.
template <GameObject* (*Build)(GameObject*)>
GameObject* Plain(GameObject* canvas, GameObject*) {
  return Build(canvas);
}
const ScreenEntry kScreens[] = {
    {ScreenId::UI_Main, BuildMainScreen},
    {ScreenId::UI_Arsenal, Plain<BuildArsenalScreen>},
    {ScreenId::UI_Result, Plain<BuildResultScreen>},
    {ScreenId::UI_OpenGift, Plain<BuildOpenGiftScreen>},
    {ScreenId::UI_Gain, Plain<BuildGainScreen>},
    {ScreenId::UI_Gold, Plain<BuildGoldScreen>},
    {ScreenId::UI_Prompt, Plain<BuildPromptScreen>},
    {ScreenId::UI_Rate, Plain<BuildRateScreen>},
    {ScreenId::UI_Relive, Plain<BuildReliveScreen>},
    {ScreenId::UI_OpenGift_2, Plain<BuildOpenGift2Screen>},
    {ScreenId::UI_Loading, Plain<BuildLoadingScreen>},
    {ScreenId::UI_Network, Plain<BuildNetworkScreen>},
    {ScreenId::UI_TryOut, Plain<BuildTryOutScreen>},
    {ScreenId::UI_Handbook, Plain<BuildHandbookScreen>},
    {ScreenId::UI_Achieve, Plain<BuildAchieveScreen>},
    {ScreenId::UI_AchievePrompt, Plain<BuildAchievePromptScreen>},
    {ScreenId::UI_NewGuide, Plain<BuildNewGuideScreen>},
    {ScreenId::UI_Picture, Plain<BuildPictureScreen>},
    {ScreenId::UI_PictureResult, Plain<BuildPictureResultScreen>},
};
constexpr size_t kScreenCount = sizeof kScreens / sizeof kScreens[0];
}  // namespace

InterfaceBuilder::InterfaceBuilder() { built_.reserve(kScreenCount); }

// With 19 screens the first call builds one, the next two build six each, and the fourth builds
// the last six and returns false. Stop there: a further call would add a second UIManager.
bool InterfaceBuilder::Next() {
  if (!root_) {
    ui::InstallTextWriter();
    play_ = BuildPlayAnchor();
    root_ = eng::Canvas::Create(kCanvasName)->gameObject();
    built_.push_back(kScreens[next_].build(root_, play_));
    ++next_;
    return true;
  }
  // next_ advances together with i, so the following call resumes at the first screen not yet
  // built.
  for (int i = 0; i < kScreensPerPart && next_ < kScreenCount; ++i, ++next_)
    built_.push_back(kScreens[next_].build(root_, play_));
  if (next_ < kScreenCount) return true;

  auto* manager = root_->AddComponent<UIManager>();
  // built_[i] belongs to kScreens[i] because screens are appended strictly in table order.
  for (size_t i = 0; i < kScreenCount; ++i) manager->Uis[static_cast<int>(kScreens[i].id)] = built_[i];

  // The screens that show the wallet bar while they are open (gold flies to it on the paying ones).
  GameObject* wallet = manager->findUi(ScreenId::UI_Gold);
  // Runs after the table is filled, since findUi looks the screens up by id.
  for (ScreenId id : {ScreenId::UI_Main, ScreenId::UI_Arsenal, ScreenId::UI_Result, ScreenId::UI_OpenGift,
                      ScreenId::UI_OpenGift_2, ScreenId::UI_PictureResult})
    if (GameObject* o = manager->findUi(id))
      if (auto* p = o->GetComponent<UIParent>()) p->goldpage = wallet;
  return false;
}

GameObject* BuildInterface() {
  InterfaceBuilder builder;
  // The final part is built by the very call that returns false, so the empty body misses nothing.
  while (builder.Next()) {
  }
  return builder.canvas();
}

}  // namespace content
