// The configuration service's creation step: the number culture, the camera, the screen's size, the
// configuration and language files, the run record and the first-start rules.

#include "config/game_config.h"

#include <clocale>
#include <locale>
#include <vector>

#include "config/config_records.h"
#include "config/config_tables.h"
#include "config/daily_rollover.h"
#include "config/engine_ports.h"
#include "config/game_sound.h"
#include "config/static_data.h"
#include "config/text_node.h"
#include "config/texts.h"
#include "config/vibration.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/store/settings_store.h"
#include "platform/window/app_events.h"
#include "progress/user_data.h"

// ------------------------------------------------------------------------------------ lifecycle

void GameConfig::Awake() {
  // 1. The instance, and the day rollover whenever the player comes back to the game.
  Instance = this;
  failed_ = false;
  // A new service starts with sound unpaused and no vibration burst under way.
  GameSound::isPaused = false;
  Vibration::shakeNum = 0;
  Vibration::shakeTime = 0.5f;
  Vibration::isShake = false;
  isloadeddone = false;
  if (resumed_.id == 0) resumed_.id = eng::AppEvents::OnResumed([this] { OnApplicationResumed(); });
  // 2. Numbers and dates read and print the same everywhere ("." as the decimal point). The game's
  //    own number texts never depend on the locale; this keeps libraries in line too.
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
  std::locale::global(std::locale(std::locale(), std::locale::classic(), std::locale::numeric | std::locale::time));
  // 3, 4. The camera at its start size, and the screen's top-right corner in world units.
  CameraPort& camera = CameraPort::Current();
  camera.SetOrthographicSize(StaticData::cameraSize_Init);
  eng::Vec2 screen = camera.ScreenSize();
  eng::Vec3 corner = camera.ScreenToWorldPoint({screen.x, screen.y, 0.f});
  ScreenWidth = corner.x;
  ScreenHeight = corner.y;
  // 5 to 9. The five files and the tables; the run record.
  files_.emplace();
  if (!loadInParts)
    while (LoadNext()) {
    }
}

bool GameConfig::LoadNext() {
  if (failed_ || isloadeddone) return false;
  if (files_) {
    std::string error;
    switch (files_->Next(&error)) {
      case ConfigTables::FileReader::Step::More: return true;
      case ConfigTables::FileReader::Step::Done: files_.reset(); return true;
      case ConfigTables::FileReader::Step::Failed:
        files_.reset();
        failed_ = true;
        eng::Startup::Fail(error);
        return false;
    }
  }
  FinishLoad();
  return false;
}

void GameConfig::FinishLoad() {
  std::string error;
  // 10. The language-bound texts below this object.
  Texts::textnodes.clear();
  std::vector<TextNode*> nodes;
  gameObject()->GetComponentsInChildren<TextNode>(nodes, true);
  for (TextNode* n : nodes) Texts::textnodes.emplace_back(n);
  // 11. A test build that starts from nothing every time.
  if (StaticData::deleteall == 1) eng::Prefs::DeleteAll();
  // 12. First-start rules, then the stored language. English is read first as the base, so a key
  //     that a translation lacks shows in English rather than empty.
  if (UserData::GetFirstLoginGame() == 0) {
    UserData::SetLang(static_cast<int>(Lang::English));
    UserData::SetIsNewPayer(1);
    UserData::SetFirstLoginGame();
  }
  isNewPlayer = UserData::IsNewPayer() && UserData::GetRecentLevel() < 6;
  Texts::langtxt.clear();
  if (!Texts::LoadLangFile(static_cast<int>(Lang::English), &error)) {
    failed_ = true;
    ConfigTables::ClearTables();
    eng::Startup::Fail(error);
    return;
  }
  int lang = UserData::GetLang();
  if (!Texts::LangName(lang)) {
    eng::Log::Write("ZK_Config: stored language " + std::to_string(lang) + " is not one of the game's; using English");
    lang = static_cast<int>(Lang::English);
  }
  if (!Texts::ApplyLang(lang, &error)) {
    failed_ = true;
    ConfigTables::ClearTables();
    eng::Startup::Fail(error);
    return;
  }
  // 13.
  isloadeddone = true;
}

void GameConfig::Start() {
  if (!failed_) DailyRollover::Run();
}

void GameConfig::Update() {
  if (!failed_) Vibration::UpdateBurst();
}

void GameConfig::OnDestroy() {
  if (resumed_.id != 0) eng::AppEvents::Remove(resumed_.id);
  resumed_.id = 0;
  if (Instance == this) Instance = nullptr;
}

void GameConfig::OnApplicationPause(bool pause) {
  if (!pause && !failed_) DailyRollover::Run();
}

bool GameConfig::IsLoadedDone() { return Instance && Instance->isloadeddone; }

ENG_RESETS("Instance ScreenWidth ScreenHeight isNewPlayer", [] {
  GameConfig::Instance = nullptr;
  GameConfig::ScreenWidth = GameConfig::ScreenHeight = 0.f;
  GameConfig::isNewPlayer = false;
});
