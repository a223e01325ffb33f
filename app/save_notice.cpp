/*
 * Tells the player once, for six seconds, that progress cannot be saved. A frame hook waits until
 * the game config is loaded and the store names a problem, then builds the panel, counts it down
 * and hides it. The hook and the driver's "saving" verb share one Notice, which lives as long as
 * either of them.
 */
#include "app/save_notice.h"

#include <memory>

#include "app/app.h"
#include "config/game_config.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"

namespace app {
namespace {

constexpr float kShowSeconds = 6.f;
constexpr const char* kTextKey = "txt_progress_not_saved";

// `root` is set only while the panel is up, and `left` counts only then; `shown` is never cleared.
struct Notice {
  bool shown = false;
  float left = 0;
  eng::GameObject* root = nullptr;
};

// Above every screen, over the top of the play area; it takes no taps, so the game below plays on.
eng::GameObject* Build() {
  eng::Canvas* canvas = eng::Canvas::Create("SaveNotice", nullptr, 1000);
  eng::GameObject* panel =
      eng::StyleKit::MakePanel(canvas->gameObject(), "m_SaveNotice_Obj", {980, 210}, {0, -40}, {0.5f, 1.f}, true);
  // A missing translation falls back to English, so the panel is not blank.
  std::string text = Texts::GetTxt(kTextKey);
  if (text.empty()) text = "Your progress cannot be saved on this device.";
  eng::Text* t = eng::StyleKit::MakeText(panel, kTextKey, text, 40, eng::palette::White, {920, 180});
  t->bestFit = true;
  for (eng::Graphic* g :
       {static_cast<eng::Graphic*>(panel->GetComponent<eng::Graphic>()), static_cast<eng::Graphic*>(t)})
    if (g) g->raycastTarget = false;
  return canvas->gameObject();
}

}  // namespace

void InstallSaveNotice(App& app) {
  auto notice = std::make_shared<Notice>();
  app.scene().AddFrameHook([notice](float) {
    if (notice->root) {
      // Unscaled time, so the game's time scale does not stretch the notice.
      notice->left -= eng::Time::unscaledDeltaTime();
      if (notice->left <= 0) {
        notice->root->SetActive(false);
        notice->root = nullptr;
      }
      return;
    }
    if (notice->shown || !GameConfig::IsLoadedDone() || eng::Prefs::SaveProblem().empty()) return;
    notice->shown = true;
    notice->left = kShowSeconds;
    notice->root = Build();
    eng::Log::Write("the player is told that progress cannot be saved (" + eng::Prefs::SaveProblem() + ")");
  });
  app.driver().AddVerb("saving", "saving", [notice](const eng::DriverArgs& a) -> nlohmann::json {
    if (!a.empty()) throw eng::DriverError("saving takes no arguments");
    std::string problem = eng::Prefs::SaveProblem();
    // "notice_shown" stays true after the panel has gone.
    return {{"saved", problem.empty()}, {"problem", problem}, {"notice_shown", notice->shown}};
  });
}

}  // namespace app
