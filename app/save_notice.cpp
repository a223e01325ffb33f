#include "app/save_notice.h"

#include <memory>
#include <string>

#include "app/app.h"
#include "config/game_config.h"
#include "config/texts.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/settings_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/style_kit.h"
#include "platform/ui/ui_text.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace app {
namespace {

constexpr float kShowSeconds = 6.f;

// What the player is told, by the store's state: progress not saved, the saved file replaced by
// another during play, progress saved again after either.
struct NoticeText {
  std::string key;
  const char* fallback;  // shown when the language file lacks the key
};
const NoticeText kNotSaved = {"txt_progress_not_saved", "Your progress cannot be saved on this device."};
const NoticeText kReplaced = {"txt_progress_replaced",
                              "Your saved progress was replaced by another file; what you win now is not saved."};
const NoticeText kSavedAgain = {"txt_progress_saved_again", "Your progress is being saved again."};

// Why progress is not being saved ("" while it is) and the text that tells the player: the store's
// own reason, or in a browser the page's (its storage refused, full or cleared, the save unread).
struct Problem {
  std::string why;
  NoticeText text = kNotSaved;
};
Problem CurrentProblem() {
  Problem p{eng::Prefs::SaveProblem()};
  if (!p.why.empty() && eng::Prefs::FileReplaced()) p.text = kReplaced;
#ifdef __EMSCRIPTEN__
  if (p.why.empty()) {
    const eng::web::StorageState& web = eng::web::Storage();
    p.why = web.problem;
    if (!web.noticeKey.empty()) p.text = {web.noticeKey, kNotSaved.fallback};
  }
#endif
  return p;
}

struct Notice {
  bool shown = false;   // the player was told at least once that progress is not saved
  std::string problem;  // the store's problem the last notice was about
  std::string lastKey;  // the text of the last notice shown
  float left = 0;
  eng::GameObject* root = nullptr;
};

// Above every screen, over the top of the play area; it takes no taps, so the game below plays on.
eng::GameObject* Build(const NoticeText& what) {
  eng::Canvas* canvas = eng::Canvas::Create("SaveNotice", nullptr, 1000);
  eng::GameObject* panel =
      eng::StyleKit::MakePanel(canvas->gameObject(), "m_SaveNotice_Obj", {980, 210}, {0, -40}, {0.5f, 1.f}, true);
  std::string text = Texts::GetTxt(what.key);
  if (text.empty()) text = what.fallback;
  eng::Text* t = eng::StyleKit::MakeText(panel, what.key, text, 40, eng::palette::White, {920, 180});
  t->bestFit = true;
  for (eng::Graphic* g :
       {static_cast<eng::Graphic*>(panel->GetComponent<eng::Graphic>()), static_cast<eng::Graphic*>(t)})
    if (g) g->raycastTarget = false;
  return canvas->gameObject();
}

void Show(Notice& n, const NoticeText& what) {
  if (n.root) n.root->SetActive(false);
  n.left = kShowSeconds;
  n.root = Build(what);
  n.lastKey = what.key;
}

}  // namespace

void InstallSaveNotice(App& app) {
  auto notice = std::make_shared<Notice>();
  app.scene().AddFrameHook([notice](float) {
    if (notice->root) {
      notice->left -= eng::Time::unscaledDeltaTime();
      if (notice->left <= 0) {
        notice->root->SetActive(false);
        notice->root = nullptr;
      }
    }
    if (!GameConfig::IsLoadedDone()) return;
    // Each new problem is told (a store that went to memory, wrote again, then failed again is told
    // twice), and so is the end of one.
    const Problem now = CurrentProblem();
    const std::string& problem = now.why;
    if (problem == notice->problem) return;
    const bool ended = problem.empty();
    notice->problem = problem;
    if (ended) {
      Show(*notice, kSavedAgain);
      eng::Log::Write("the player is told that progress is saved again");
      return;
    }
    notice->shown = true;
    Show(*notice, now.text);
    eng::Log::Write("the player is told that progress cannot be saved (" + problem + ")");
  });
  app.driver().AddVerb("saving", "saving", [notice](const eng::DriverArgs& a) -> nlohmann::json {
    if (!a.empty()) throw eng::DriverError("saving takes no arguments");
    std::string problem = CurrentProblem().why;
    return {
        {"saved", problem.empty()}, {"problem", problem}, {"notice_shown", notice->shown}, {"notice", notice->lastKey}};
  });
}

}  // namespace app
