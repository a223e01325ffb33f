#pragma once
// The configuration records, read once from assets/Config/*.json by field name and never changed
// afterwards, and the run record of the level being played.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/game_types.h"
#include "platform/resources/json_record.h"

// ENG_JSON_RECORD plus the way back: ToJson() writes every field under its own name (the driver's
// "call" answers with records this way).
#define PS_JSON_WRITE_FIELD(f) out[#f] = f;
#define PS_CONFIG_RECORD(Type, ...)                     \
  ENG_JSON_RECORD(Type, __VA_ARGS__)                    \
  nlohmann::json ToJson() const {                       \
    nlohmann::json out = nlohmann::json::object();      \
    ENG_JSON_FOR_EACH(PS_JSON_WRITE_FIELD, __VA_ARGS__) \
    return out;                                         \
  }

// One level of the normal sequence.
struct LevelData {
  int mode = 0;               // carried in the file; levels are looked up by `level` alone
  int level = 0;              // the lookup key
  int minAwardProgress = 0;   // award progress the result screen adds: from this ...
  int maxAwardProgress = 0;   // ... to this, exclusive
  int passAwardType = 0;      // carried in the file
  std::string passAwardNum;   // carried in the file
  int fallGoldNum = 0;        // carried in the file
  std::string fallGoldValue;  // gold per broken block, decimal text; empty means "10"
  int awardKeyOdds = 0;       // key threshold out of 10000
  std::string explain;        // designer's note
  PS_CONFIG_RECORD(LevelData, mode, level, minAwardProgress, maxAwardProgress, passAwardType, passAwardNum, fallGoldNum,
                   fallGoldValue, awardKeyOdds, explain)
};

// One weapon.
struct WeaponData {
  int id = 0;
  std::string name;
  int getType = 0;     // acquisition group: kGetGoldLottery, kGetKeyChest, kGetAwardChest or kGetTryOut
  int weaponType = 0;  // a WeaponType value
  int useType = 0;     // kUseBarredFromChallenge, kUseTimeLimited, or (any other value) no restriction
  int odd = 0;         // weight in every weighted draw
  int initNum = 0;     // count owned before anything is stored
  int maxNum = 0;      // cap of the stored count
  int useTime = 0;     // seconds of use added each time a try-out weapon is obtained
  int shapeStyle = 0;  // a ShapeStyle value
  int maxBulletNum = 0;
  int minAttack = 0;
  int maxAttack = 0;
  double bulletSpeed = 0;
  int bulletNum = 0;
  int eachBulletNum = 0;
  int deflectionType = 0;
  double deflection = 0;
  double launchInterval = 0;
  double refreshInterval = 0;
  std::string sprite;
  std::string prefab;
  std::string bulletUrl;
  std::vector<std::string> launchPos;  // two decimal texts: x and y offset of the launch point
  std::string launchBulletSound;
  double launchVolume = 0;
  std::string refreshBulletSound;
  double refreshVolume = 0;
  std::string explain;

  WeaponType GetWeaponType() const { return static_cast<WeaponType>(weaponType); }
  ShapeStyle GetShapeStyle() const { return static_cast<ShapeStyle>(shapeStyle); }

  // The acquisition groups the table gives: where a weapon can be won. A try-out weapon is lent for its
  // use time, added each time it is obtained.
  static constexpr int kGetGoldLottery = 0, kGetKeyChest = 1, kGetAwardChest = 2, kGetTryOut = 3;
  bool IsTryOut() const { return getType == kGetTryOut; }

  // The use types the table gives: 1 the weapon may not be used in a challenge level, 3 its use time
  // runs down while it is equipped (the try-out weapons).
  static constexpr int kUseBarredFromChallenge = 1, kUseTimeLimited = 3;
  bool IsBarredFromChallenge() const { return useType == kUseBarredFromChallenge; }
  bool IsTimeLimited() const { return useType == kUseTimeLimited; }

  PS_CONFIG_RECORD(WeaponData, id, name, getType, weaponType, useType, odd, initNum, maxNum, useTime, shapeStyle,
                   maxBulletNum, minAttack, maxAttack, bulletSpeed, bulletNum, eachBulletNum, deflectionType,
                   deflection, launchInterval, refreshInterval, sprite, prefab, bulletUrl, launchPos, launchBulletSound,
                   launchVolume, refreshBulletSound, refreshVolume, explain)
};

// One map picture.
struct MapData {
  int id = 0;
  int mapType = 0;  // group: 0 is the pool of normal levels from level 5 on; 1 handbook pictures in quarters
  int rowSum = 0;   // tile rows the picture is cut into
  int colSum = 0;   // tile columns
  std::string sprite;
  int bgType = 0;  // handbook card background
  PS_CONFIG_RECORD(MapData, id, mapType, rowSum, colSum, sprite, bgType)
};

// One achievement and its tiers. The three tier lists hold integers separated by "/".
struct AchieveData {
  int id = 0;
  std::string name;
  std::string info;  // language key of the description
  std::string type;  // the kind of event that feeds it ("level", "destroyBlock", ...)
  int daily = 0;     // 2 leaves it out of the main screen's reward-ready test
  int game = 0;
  std::string target;     // progress needed per tier
  std::string reward;     // reward kind per tier: 0 none, 1 gold, 2 keys, 3 a weapon
  std::string rewardnum;  // reward amount per tier
  std::string tagSprite;  // badge picture; empty for none
  std::string explain;
  PS_CONFIG_RECORD(AchieveData, id, name, info, type, daily, game, target, reward, rewardnum, tagSprite, explain)
};

// One tutorial step.
struct NewbieGuideData {
  int step = 0;
  int guideType = 0;
  int restoreStep = 0;
  std::vector<int> uiIds;
  int targetType = 0;
  std::vector<std::string> targetNames;
  std::vector<double> targetOffset;
  std::vector<double> targetScale;
  std::string infoText;
  double infoPos = 0;
  int animType = 0;  // 0 tap, 1 tap and drag
  double animAngle = 0;
  PS_CONFIG_RECORD(NewbieGuideData, step, guideType, restoreStep, uiIds, targetType, targetNames, targetOffset,
                   targetScale, infoText, infoPos, animType, animAngle)
};

// The five files: one member holding the list of records.
struct LevelConfig {
  std::vector<LevelData> levels;
  ENG_JSON_RECORD(LevelConfig, levels)
};
struct WeaponConfig {
  std::vector<WeaponData> weapons;
  ENG_JSON_RECORD(WeaponConfig, weapons)
};
struct MapConfig {
  std::vector<MapData> maps;
  ENG_JSON_RECORD(MapConfig, maps)
};
struct AchieveConfig {
  std::vector<AchieveData> achieves;
  ENG_JSON_RECORD(AchieveConfig, achieves)
};
struct NewbieGuideConfig {
  std::vector<NewbieGuideData> newbieGuide;
  ENG_JSON_RECORD(NewbieGuideConfig, newbieGuide)
};

// The statistics of the level being played; the play field resets it when a level starts.
struct StageCache {
  int modeid = 1;  // 1 normal, 2 challenge
  int stageid = 1;
  int star = 0;
  int grades = 0;
  int blocks = 0;          // blocks created in this level, across all its pictures
  int fallNums = 0;        // blocks destroyed in this level
  std::string gold = "0";  // gold taken in this level, decimal text
  float time = 0;

  // Everything but `time` back to the start of a level.
  void reset() {
    star = grades = blocks = fallNums = 0;
    modeid = stageid = 1;
    gold = "0";
  }
};
