// Every control a finger can press is at least 132 x 132 reference pixels (44 x 44 CSS pixels on a
// phone 360 pixels wide): the main screen (home, HUD, pause, quit, settings, language offer), the
// result, both chest screens and the dialogs, each in the states a player meets them in, as the
// driver's `ui` list reports the active clickable elements. A touch area may be larger than its
// picture.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "app/presenter.h"
#include "config/config_tables.h"
#include "platform/ads/sample_ads.h"
#include "platform/device/network.h"
#include "platform/driver/driver.h"
#include "platform/ui/slider.h"
#include "screens/achievements_screen.h"
#include "screens/dialogs.h"
#include "screens/main_screen.h"
#include "screens/result_screen.h"
#include "screens/wallet_bar.h"
#include "tests/screens/screen_fixture.h"
#include "ui/game_settings.h"

namespace stest {
namespace {

using nlohmann::json;

constexpr float kMinSide = 132.f;

// Each test walks one running scene through its states and measures after every step. Small() does
// the measuring through the driver's `ui` verb, so what is checked is the list a driven session
// would see, with the sliders added.
class ControlSizeTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    driver = std::make_unique<eng::Driver>();
    // The callback lets a presentation verb step this fixture's own frames. It captures `this`, so
    // the driver must not outlive the fixture's scene.
    app::AddPresentationVerbs(*driver, [this] { Frames(1); });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the driver goes while the scene its callback steps
    // still exists. The simulated outage is switched by a static call outside the fixture, so it
    // is cleared here too, in case a test ends before the album state clears it.
    driver.reset();
    eng::Network::ClearSimulation();
    GameSceneTest::TearDown();
  }
  // The controls smaller than the minimum now, as "path w x h": what the `ui` list reports (what a tap
  // clicks), and the sliders a finger drags.
  std::vector<std::string> Small() {
    json r = json::parse(driver->RunLine("ui"));
    EXPECT_TRUE(r["ok"].get<bool>());
    // With an empty list there would be nothing to measure and the state would pass unchecked.
    EXPECT_FALSE(r["elements"].empty()) << "no control shows";
    std::vector<std::pair<std::string, eng::Rect>> controls;
    // Only the width and height are compared, so the position is left at zero.
    for (const json& e : r["elements"])
      controls.emplace_back(e["path"].get<std::string>(), eng::Rect{0, 0, e["w"].get<float>(), e["h"].get<float>()});
    // Sliders are dragged rather than clicked, so they are gathered separately. Only those usable
    // now count, and their screen rectangles are converted because kMinSide is in reference
    // pixels.
    std::vector<eng::Slider*> sliders;
    canvas->GetComponentsInChildren<eng::Slider>(sliders, false);
    for (eng::Slider* s : sliders)
      if (s->isActiveAndEnabled() && s->interactable())
        controls.emplace_back(s->gameObject()->Path(),
                              eng::UISpace::ScreenRectToReference(s->GetComponent<eng::RectTransform>()->ScreenRect()));
    std::vector<std::string> out;
    // One short side is enough: 200 x 120 is reported. The 0.05 absorbs rounding in the layout, so
    // 131.96 passes while 131.9 fails. The printed size is cut to whole pixels, so that failure
    // reads 131.
    for (const auto& [path, rect] : controls)
      if (rect.w < kMinSide - 0.05f || rect.h < kMinSide - 0.05f)
        out.push_back(path + " " + std::to_string(int(rect.w)) + " x " + std::to_string(int(rect.h)));
    return out;
  }
  std::unique_ptr<eng::Driver> driver;
};

TEST_F(ControlSizeTest, EveryControlIsAFingersWidthBothWays) {
  struct State {
    const char* name;
    std::function<void()> reach;  // from the state before
  };
  // The order matters: each step starts from what the one before left open, and usually closes it
  // first. A state added, moved or removed here means adjusting the step that follows it.
  const std::vector<State> states = {
      {"the home view", [this] { ToHome(); }},
      {"the settings",
       [this] {
         Press("Canvas/UI_Gold/Bar/m_Setting_Btn");
         Run(0.5);
       }},
      {"the quit question",
       [this] {
         // The panel has to close first, because with the settings open the back key would close
         // them instead of asking whether to quit.
         Press("Canvas/UI_Gold/m_Setting_UI_Obj/Card/m_CloseSetting_Btn");
         Back();
         Run(0.3);
       }},
      {"the language offer",
       [this] {
         Press("Canvas/UI_Main/m_Quit_Obj/Card/m_QuitNo_Btn");
         // The offer is switched on directly, and the next step switches it off again before it
         // starts the level.
         WalletBar::instance->m_LangOffer_Obj->SetActive(true);
         Run(0.3);
       }},
      {"a level",
       [this] {
         WalletBar::instance->m_LangOffer_Obj->SetActive(false);
         Press("Canvas/UI_Main/m_StartGame_Btn_Obj");
         Run(1.0);
       }},
      {"the pause panel",
       [this] {
         Press("Canvas/UI_Main/m_Play_UI_Obj/m_Pause_Btn");
         // Pausing sets the time scale to 0 and game time stands still, so the wait is counted in
         // frames.
         Frames(20);
       }},
      {"the result and its later buttons",
       [this] {
         // The level must be running again before it is cleared, since the pause holds time still.
         Press("Canvas/UI_Main/m_Pause_Obj/Card/m_Resume_Btn");
         UserData::SetAwardWeaponProgress(90);
         ClearLevel();
         auto* r = Screen<ResultScreen>(ScreenId::UI_Result);
         // Waits until the screen is open and its collect button shows, for at most 1200 frames,
         // so a win that never arrives cannot hang the test. The run after it gives the later
         // buttons time to appear.
         for (int i = 0; i < 1200 && !(r->gameObject()->activeSelf() && r->m_DrawAward_Btn->activeInHierarchy()); ++i)
           Frames(1);
         Run(2.5);
       }},
      {"the key chests",
       [this] {
         // The keys are set before the collect handler runs, since it is the collect that leads on
         // to the key chests.
         UserData::SetKey(3);
         Screen<ResultScreen>(ScreenId::UI_Result)->OnClick_DrawAward_Btn();
         Run(1.5);
       }},
      {"a weapon gained",
       [this] {
         // Opened over the key chests, which stay open until the challenge-over step closes them.
         auto* g = UIManager::Open<GainDialog>(ScreenId::UI_Gain, ScreenId::UI_None);
         g->Init(15);
         Run(1.6);
       }},
      {"the prompt",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_Gain);
         PromptDialog::Show(ScreenId::UI_Main, "txt_prompt_info_0", "");
         Run(0.3);
       }},
      {"the rating request",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_Prompt);
         UIManager::OpenUI(ScreenId::UI_Rate, ScreenId::UI_None);
         Run(0.5);
       }},
      {"the challenge over",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_Rate);
         UIManager::CloseUIByID(ScreenId::UI_OpenGift);
         InstallAds();
         PlayLinks::Get().OpenRelive();
         Run(2.0);
       }},
      {"the challenge chests",
       [this] {
         // Declining the challenge dialog leads to these chests, so they are reached as in play.
         Screen<ReliveDialog>(ScreenId::UI_Relive)->OnClick_NoThanks_Btn();
         Run(1.0);
       }},
      {"the try-out offer",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_OpenGift_2);
         PlayLinks::Get().OpenTryOut();
         Run(2.6);
       }},
      {"no connection",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_TryOut);
         eng::Network::SetSimulatedOffline(true);
         UIManager::OpenUI(ScreenId::UI_Network, ScreenId::UI_None);
         Run(1.6);
       }},
      {"the album",
       [this] {
         // Ends the simulated outage so the album and the states after it run without it.
         eng::Network::ClearSimulation();
         UIManager::CloseUIByID(ScreenId::UI_Network);
         UIManager::OpenUI(ScreenId::UI_Handbook, ScreenId::UI_None);
         Run(0.5);
       }},
      {"an achievement reached",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_Handbook);
         auto* toast = UIManager::Open<AchievementPrompt>(ScreenId::UI_AchievePrompt, ScreenId::UI_None);
         // Filled from the first entry of the achievement table, which must therefore not be
         // empty.
         toast->Init(ConfigTables::achieveConfig.achieves[0], 0, 1, 1);
         Run(0.5);
       }},
      {"the arsenal",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_AchievePrompt);
         UIManager::OpenUI(ScreenId::UI_Arsenal, ScreenId::UI_None);
         Run(1.5);
       }},
      {"the achievements",
       [this] {
         UIManager::CloseUIByID(ScreenId::UI_Arsenal);
         UIManager::OpenUI(ScreenId::UI_Achieve, ScreenId::UI_None);
         Run(1.5);
       }},
  };
  // Failures here do not stop the loop, so one run lists the small controls of every state.
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    s.reach();
    for (const std::string& small : Small()) ADD_FAILURE() << s.name << ": " << small;
  }
}

TEST_F(ControlSizeTest, TheSampleAdvertsButtonsToo) {
  ToHome();
  auto provider = std::make_shared<eng::ads::SampleAdProvider>();
  provider->Initialize(nullptr);
  auto banner = provider->CreateBanner("", eng::ads::AdSize::FullWidthAdaptive(), eng::ads::AdPosition::Bottom);
  banner->LoadAd({});
  auto interstitial = provider->CreateInterstitial("");
  interstitial->LoadAd({});
  auto rewarded = provider->CreateRewarded("");
  // All three adverts are loaded up front, and the run below gives them time to be ready before
  // any is shown.
  rewarded->LoadAd({});
  Run(1.5);
  struct Show {
    const char* name;
    std::function<void()> show;
  };
  // The banner needs no action after loading, so the first entry measures the scene as it stands.
  // The later entries that open a full advert press back first to leave the page before.
  const Show shows[] = {
      {"the banner", [] {}},
      {"the banner's page", [&] { provider->TapBanner(); }},
      {"an interstitial",
       [&] {
         eng::BackHandlers::HandleBack();
         interstitial->Show();
       }},
      {"a rewarded video",
       [&] {
         eng::BackHandlers::HandleBack();
         rewarded->Show();
       }},
  };
  for (const Show& s : shows) {
    SCOPED_TRACE(s.name);
    s.show();
    Frames(3);
    for (const std::string& small : Small()) ADD_FAILURE() << s.name << ": " << small;
  }
  // Proves the last advert really came up. Without it the loop could pass by measuring only the
  // home view behind.
  EXPECT_EQ(provider->showing(), eng::ads::SampleAdProvider::Showing::Rewarded);
}

}  // namespace
}  // namespace stest
