#pragma once
// Shared pieces of the configuration and progress tests: a throw-away assets folder with small
// configuration and language files, and a clean start for the process-wide state these tests touch
// (settings store, wall clock, random source, resources, the service's tables and hooks).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "config/achievements.h"
#include "config/config_tables.h"
#include "config/engine_ports.h"
#include "config/game_config.h"
#include "config/texts.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/device/haptics.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "progress/user_data.h"

namespace cfgtest {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The small set of files every fixture folder starts from: three levels, weapons of the groups the
// store treats differently, five maps on one readable picture, two achievements, two languages.
inline std::map<std::string, std::string> BaseFiles() {
  return {
      {"Config/Levels.json",
       R"({"levels": [
  {"mode": 1, "level": 1, "minAwardProgress": 16, "maxAwardProgress": 24, "passAwardType": 0, "passAwardNum": "0",
   "fallGoldNum": 1, "fallGoldValue": "3", "awardKeyOdds": 0, "explain": "first"},
  {"mode": 1, "level": 2, "fallGoldValue": ""},
  {"mode": 1, "level": 3, "fallGoldValue": "5"}
]})"},
      {"Config/Weapons.json",
       R"({"weapons": [
  {"id": 0, "name": "Pistol", "getType": 0, "weaponType": 0, "initNum": 1, "maxNum": 1, "launchPos": ["0", "0.5"]},
  {"id": 1, "name": "Bow", "getType": 1, "weaponType": 2, "initNum": 0, "maxNum": 1, "launchPos": ["0", "0.5"]},
  {"id": 2, "name": "Loaner", "getType": 3, "weaponType": 8, "initNum": 0, "maxNum": 5, "useTime": 300,
   "launchPos": ["0", "0.5"]},
  {"id": 3, "name": "Cannon", "getType": 0, "weaponType": 1, "initNum": 0, "maxNum": 1, "launchPos": ["0", "0.5"]}
]})"},
      {"Config/Maps.json",
       R"({"maps": [
  {"id": 0, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic", "bgType": 0},
  {"id": 1, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic", "bgType": 0},
  {"id": 2, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic", "bgType": 0},
  {"id": 3, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic", "bgType": 0},
  {"id": 4, "mapType": 1, "rowSum": 2, "colSum": 2, "sprite": "Maps/pic", "bgType": 1}
]})"},
      {"Config/Achieves.json",
       R"({"achieves": [
  {"id": 0, "info": "txt_a0", "type": "weaponSum", "daily": 0, "target": "2/4", "reward": "1/1", "rewardnum": "100/200"},
  {"id": 1, "info": "txt_a1", "type": "level", "daily": 0, "target": "1/3/5", "reward": "0/2/3", "rewardnum": "0/1/3"},
  {"id": 2, "info": "txt_a2", "type": "level", "daily": 0, "target": "1", "reward": "1", "rewardnum": "50"},
  {"id": 3, "info": "txt_a3", "type": "challengeWin", "daily": 2, "target": "1", "reward": "1", "rewardnum": "50"}
]})"},
      {"Config/NewbieGuide.json", R"({"newbieGuide": [
  {"step": 0, "uiIds": [0], "targetNames": ["m_StartGame_Btn_Obj"], "targetOffset": [0, 0], "targetScale": [420, 180]}
]})"},
      {"Language/English.txt", "txt_title=Pixel Shot\ntxt_two=Line one-line two\ntxt_only_en=English only\n"},
      {"Language/Spain.txt", "txt_title=Disparo\ntxt_two=Uno-dos\n"},
  };
}

// A fresh assets folder for one test, made the resource root while it lives.
class TempAssets {
 public:
  explicit TempAssets(const std::map<std::string, std::string>& files = BaseFiles()) {
    std::string tmpl = (fs::temp_directory_path() / "ps-config-test-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::temp_directory_path() / "ps-config-test";
    for (auto& [path, text] : files) WriteFile(dir_ / path, text);
    // One real picture for every map, a short sound and a long one (about 1.4 s).
    fs::path shipped = PIXELSHOT_SOURCE_ASSETS;
    fs::create_directories(dir_ / "Maps");
    fs::create_directories(dir_ / "SFX");
    fs::copy_file(shipped / "Maps/start_1_apple.png", dir_ / "Maps/pic.png", fs::copy_options::overwrite_existing);
    fs::copy_file(shipped / "SFX/ui_click.ogg", dir_ / "SFX/ui_click.ogg", fs::copy_options::overwrite_existing);
    fs::copy_file(shipped / "SFX/win_jingle.ogg", dir_ / "SFX/long.ogg", fs::copy_options::overwrite_existing);
    eng::Resources::SetRoot(dir_.string());
  }
  ~TempAssets() {
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;
  const fs::path& dir() const { return dir_; }
  void Write(const std::string& path, const std::string& text) {
    WriteFile(dir_ / path, text);
    eng::Resources::ClearCache();
  }
  void Remove(const std::string& path) {
    fs::remove(dir_ / path);
    eng::Resources::ClearCache();
  }

 private:
  fs::path dir_;
};

// Puts everything these tests share back to a known start, and again when the test ends.
class CleanState : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    eng::WallClock::UseSystemClock();
  }
  static void Reset() {
    eng::ResetProcessState();
    eng::Resources::SetRoot(PIXELSHOT_SOURCE_ASSETS);
    eng::Random::Seed(12345);
    eng::WallClock::Set(2024, 3, 10, 12, 0, 0);
    eng::WallClock::SetFrozen(true);
  }
  // The vibrations the device layer was asked for since the test began, as the game's kinds.
  static std::vector<ShakeKind> Played() {
    std::vector<ShakeKind> out;
    for (const auto& r : eng::Haptics::History()) {
      if (r.kind == eng::HapticKind::DeviceDefault) {
        out.push_back(ShakeKind::Default);
      } else if (r.kind == eng::HapticKind::Vibrate) {
        out.push_back(ShakeKind::Vibrate);
      } else {
        out.push_back(static_cast<ShakeKind>(static_cast<int>(ShakeKind::Selection) + static_cast<int>(r.preset)));
      }
    }
    return out;
  }
};

// The known start with the shipped configuration read into the tables, from a copy of the assets.
class TablesState : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    assets_ = std::make_unique<TempAssets>();
    std::string error;
    ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
  }
  void TearDown() override {
    assets_.reset();
    CleanState::TearDown();
  }
  std::unique_ptr<TempAssets> assets_;
};

// A scene holding the configuration service, created on an object that also carries `children`
// (each child may be inactive); the creation step runs when the object becomes active.
struct ConfigScene {
  std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>();
  eng::GameObject* obj = nullptr;
  GameConfig* config = nullptr;
  explicit ConfigScene(const std::function<void(eng::GameObject*)>& children = nullptr) {
    obj = eng::GameObject::Create("ZK_Config");
    obj->SetActive(false);
    if (children) children(obj);
    config = obj->AddComponent<GameConfig>();
    obj->SetActive(true);
  }
  void Frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) scene->Frame(dt);
  }
};

}  // namespace cfgtest
