// One call brings the process-wide state back to its start: what one test leaves behind in the
// engine's clocks, stores and slots, or in the game's tables and link slots, the next never sees.
#include <gtest/gtest.h>

#include <functional>

#include "config/achievements.h"
#include "config/config_tables.h"
#include "config/game_sound.h"
#include "config/texts.h"
#include "config/vibration.h"
#include "game/play_links.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/driver/driver.h"
#include "platform/store/settings_store.h"
#include "platform/window/app_events.h"
#include "progress/user_data.h"
#include "ui/ui_manager.h"

namespace {

// One row of the table below. The two functions act on the same piece of process-wide state, so a
// row proves something only if `leave` really moves that state away from the value `atStart` looks
// for.
struct Leak {
  const char* what;
  std::function<void()> leave;    // what a test leaves behind
  std::function<bool()> atStart;  // whether it is back at the start
};

TEST(ProcessState, OneResetClearsWhatATestLeavesBehind) {
  // The reference for the seed row: the first number drawn after a reset. The lambda runs on the
  // spot, before any row has touched the generator, and a later reset has to bring the same number
  // round again.
  const uint64_t firstDraw = [] {
    eng::ResetProcessState();
    return static_cast<uint64_t>(eng::Random::Range(0, 1 << 30));
  }();
  // Rows run in this order and share the process. Each check compares with a fixed start value,
  // except two: the seed row compares with `firstDraw`, and the clock row freezes time in 2001 and
  // then expects a later year, which the running clock gives.
  const Leak leaks[] = {
      {"the random source's seed", [] { eng::Random::Seed(99); },
       [&] { return static_cast<uint64_t>(eng::Random::Range(0, 1 << 30)) == firstDraw; }},
      {"the time scale", [] { eng::Time::setTimeScale(0.f); }, [] { return eng::Time::timeScale() == 1.f; }},
      {"game time", [] { eng::Time::BeginFrame(0.05f); }, [] { return eng::Time::time() == 0.0; }},
      {"a frozen wall clock", [] { eng::WallClock::Set(2001, 1, 1, 0, 0, 0); },
       [] { return eng::WallClock::Now().tm_year + 1900 > 2001; }},
      {"a stored value", [] { eng::Prefs::SetInt("Gold", 5); }, [] { return !eng::Prefs::HasKey("Gold"); }},
      {"a driver call",
       [] { eng::CallRegistry::Add("Test.Left", 0, [](const eng::DriverArgs&) { return nlohmann::json(); }); },
       [] { return !eng::CallRegistry::Has("Test.Left"); }},
      {"a back handler", [] { eng::BackHandlers::Push([] { return true; }); },
       [] { return eng::BackHandlers::Count() == 0; }},
      {"the configuration tables", [] { ConfigTables::levelConfig.levels.push_back(LevelData{}); },
       [] { return ConfigTables::levelConfig.levels.empty(); }},
      {"the language texts", [] { Texts::langtxt["txt_win"] = "left over"; }, [] { return Texts::langtxt.empty(); }},
      {"a play-field link", [] { PlayLinks::Get().ShowWin = [] {}; }, [] { return !PlayLinks::Get().ShowWin; }},
      {"a progress-store link", [] { UserDataLinks::Get().OnStatistic_GetEquip = [](int) {}; },
       [] { return !UserDataLinks::Get().OnStatistic_GetEquip; }},
      {"an achievement link",
       [] { AchievementLinks::Get().OpenAchievePrompt = [](const AchieveData&, int, int, int) {}; },
       [] { return !AchievementLinks::Get().OpenAchievePrompt; }},
      {"sound paused for an advert", [] { GameSound::isPaused = true; }, [] { return !GameSound::isPaused; }},
      {"a vibration burst", [] { Vibration::shakeNum = 3, Vibration::isShake = true; },
       [] { return Vibration::shakeNum == 0 && !Vibration::isShake; }},
      {"the tutorial's run flag", [] { UIManager::isOpenNewbieGuideThisRun = true; },
       [] { return !UIManager::isOpenNewbieGuideThisRun; }},
  };
  // The reset before `leave` gives each row a clean start, whatever an earlier row or test left;
  // the one after it is the reset under test.
  for (const Leak& l : leaks) {
    eng::ResetProcessState();
    l.leave();
    eng::ResetProcessState();
    // An EXPECT rather than an ASSERT, so one surviving leak does not hide the rows after it, and
    // the message names the state concerned.
    EXPECT_TRUE(l.atStart()) << l.what << " survives the reset";
  }
}

}  // namespace
