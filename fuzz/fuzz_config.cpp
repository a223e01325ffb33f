// Fuzzer: the configuration files. The first byte picks the file ('0' Levels, '1' Achieves,
// '2' Weapons, '3' Maps, '4' NewbieGuide; any other byte one of them too); the rest is its text.
//
// The text goes through the strict mapping onto its record in memory, and then, written into an assets
// folder whose other four files are valid, through the whole start-up read (ReadConfigFiles: the five
// files, their checks and the weapon and map tables). The promises: nothing crashes or throws; a file
// the mapping refuses makes the start-up read fail with the very same message; every message is one
// line of well-formed UTF-8 that starts with the file's path; a failed read leaves every table empty; a read that
// succeeds leaves levels and weapons to play with and tables that agree with the records.
#include <cstdint>
#include <set>
#include <string>

#include "config/config_records.h"
#include "config/game_config.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzzing::Require;

struct Kind {
  const char* path;
  // The strict mapping alone: true when it takes the text; otherwise the message is in `error`.
  bool (*map)(const std::string& text, const std::string& file, std::string* error);
};

template <class T>
bool Map(const std::string& text, const std::string& file, std::string* error) {
  return eng::ParseJsonRecord<T>(text, file, error).has_value();
}

const Kind kKinds[] = {
    {"Config/Levels.json", &Map<LevelConfig>},
    {"Config/Achieves.json", &Map<AchieveConfig>},
    {"Config/Weapons.json", &Map<WeaponConfig>},
    {"Config/Maps.json", &Map<MapConfig>},
    {"Config/NewbieGuide.json", &Map<NewbieGuideConfig>},
};

bool TablesEmpty() {
  return ConfigTables::levelConfig.levels.empty() && ConfigTables::weaponConfig.weapons.empty() &&
         ConfigTables::mapConfig.maps.empty() && ConfigTables::achieveConfig.achieves.empty() &&
         ConfigTables::newbieConfig.newbieGuide.empty() && ConfigTables::weaponDic.empty() &&
         ConfigTables::weaponKeyList.empty() && ConfigTables::mapDic.empty();
}

void CheckTables() {
  Require(!ConfigTables::levelConfig.levels.empty(), "a successful read left no levels");
  Require(!ConfigTables::weaponConfig.weapons.empty(), "a successful read left no weapons");
  size_t weapons = 0;
  for (const auto& [group, list] : ConfigTables::weaponDic) weapons += list.size();
  Require(weapons == ConfigTables::weaponConfig.weapons.size(), "the weapon table lost or gained weapons");
  Require(ConfigTables::weaponKeyList.size() == ConfigTables::weaponDic.size(), "the weapon groups disagree");
  size_t maps = 0;
  for (const auto& [group, list] : ConfigTables::mapDic) maps += list.size();
  Require(maps == ConfigTables::mapConfig.maps.size(), "the map table and the kept maps disagree");
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons) {
    Require(w.weaponType >= 0 && w.weaponType < kWeaponTypeCount, "a weapon kind outside the enumeration passed");
    Require(w.shapeStyle >= 0 && w.shapeStyle < kShapeStyleCount, "a collider shape outside the enumeration passed");
    Require(w.launchPos.size() == 2, "a launch point without two coordinates passed");
  }
  for (const MapData& m : ConfigTables::mapConfig.maps)
    Require(m.rowSum >= 1 && m.colSum >= 1, "a map cut into no tiles passed");
  std::set<int> ids;
  for (const WeaponData& w : ConfigTables::weaponConfig.weapons)
    Require(ids.insert(w.id).second && w.odd >= 0 && w.maxNum >= 0, "a duplicated or negative weapon passed");
  ids.clear();
  for (const MapData& m : ConfigTables::mapConfig.maps) Require(ids.insert(m.id).second, "a duplicated map id passed");
  Require(!ConfigTables::achieveConfig.achieves.empty() && !ConfigTables::newbieConfig.newbieGuide.empty(),
          "an empty achievement or tutorial list passed");
}

fuzzing::TempAssets* g_assets = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  static fuzzing::TempAssets assets;
  g_assets = &assets;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const Kind& kind = kKinds[static_cast<uint8_t>(data[0] - '0') % (sizeof kKinds / sizeof kKinds[0])];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = g_assets->File(kind.path);

  std::string mapError;
  const bool mapped = kind.map(text, file, &mapError);
  if (!mapped) {
    Require(fuzzing::StartsWith(mapError, file + ": "), "the message does not start with the file", mapError);
    Require(fuzzing::OneLine(mapError), "the message is not one line", mapError);
    Require(fuzzing::StrictUtf8(mapError), "the message is not UTF-8", mapError);
  }

  g_assets->Write(kind.path, text);
  std::string error;
  const bool read = ConfigTables::ReadConfigFiles(&error);
  g_assets->Restore(kind.path);

  if (!mapped) {
    Require(!read, "the start-up read took a file the mapping refuses");
    Require(error == mapError, "the start-up read and the mapping disagree on the message", error);
  }
  if (read) {
    CheckTables();
  } else {
    Require(fuzzing::StartsWith(error, file + ": "), "the message does not start with the file", error);
    Require(fuzzing::OneLine(error), "the message is not one line", error);
    Require(fuzzing::StrictUtf8(error), "the message is not UTF-8", error);
    Require(TablesEmpty(), "a failed read left records behind");
  }
  ConfigTables::ClearTables();
  return 0;
}
