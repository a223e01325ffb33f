#pragma once
// The configuration tables: the five configuration files read once at start-up, the weapon and map
// tables built from them, and the lookups the game makes in them.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config_records.h"

class ConfigTables {
 public:
  static inline LevelConfig levelConfig;
  static inline AchieveConfig achieveConfig;
  static inline WeaponConfig weaponConfig;
  static inline MapConfig mapConfig;
  static inline NewbieGuideConfig newbieConfig;
  // Weapons by acquisition group (getType) and the groups in order of first appearance.
  static inline std::map<int, std::vector<WeaponData>> weaponDic;
  static inline std::vector<int> weaponKeyList;
  // Maps by group (mapType), each list in file order.
  static inline std::map<int, std::vector<MapData>> mapDic;

  // Reads the five files and builds the weapon and map tables. On a broken file returns false with
  // the message (file, line, column, field) and leaves every table empty.
  static bool ReadConfigFiles(std::string* error);
  // The same read in three parts, for a start that gives the frame back between them: the level
  // file (the largest), the other four files, then the tables. Each Next() does one part. Every table
  // stays empty until the last part; a broken file fails the part that reads it, with the message
  // ReadConfigFiles gives, and leaves every table empty.
  class FileReader {
   public:
    enum class Step { More, Done, Failed };
    Step Next(std::string* error);

   private:
    int part_ = 0;
    std::optional<LevelConfig> levels_;
    std::optional<AchieveConfig> achieves_;
    std::optional<WeaponConfig> weapons_;
    std::optional<MapConfig> maps_;
    std::optional<NewbieGuideConfig> guide_;
  };
  // Rebuilds weaponDic/weaponKeyList and mapDic from weaponConfig and mapConfig (maps whose picture
  // cannot be read are left out of mapConfig and mapDic, one log line each). False, with the file and
  // field in `error`, when a map of levels 1 to 4 cannot be read or a map's tiles are larger than a
  // level can be built from.
  static bool BuildTables(std::string* error = nullptr);
  // The most blocks a tile may hold across and up.
  static constexpr int kMaxTileSide = 64;
  static void ClearTables();

  static const LevelData* GetLevelData(int mode, int level);
  static const WeaponData* GetWeaponData(int id);
  // The ids of the weapons the player owns, ascending.
  static std::vector<int> OwnedWeaponIds();
  static const MapData* GetMapData(int id);
  static const NewbieGuideData* GetNewbieGuideData(int step);
  // The map of the next level: levels 1 to 4 have their own; later a random map of group `type` that
  // is not cooling down (every read counts the cool-downs down).
  static int GetRecentMapID(int type);
  static bool IsHasAllWeapon(int type);
  static int GetHasWeaponSum();
  // `equipDic` lists (weapon id, running weight total) in the order they were added: the first id whose
  // total is greater than `num`, or -1.
  static int GetDicKey(int num, const std::vector<std::pair<int, int>>& equipDic);
};
