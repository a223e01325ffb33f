// The configuration tables: reading and checking the five configuration files, the weapon and map
// tables, and the lookups in them.
#include "config/config_tables.h"
#include "config/achievements.h"
#include "config/config_records.h"
#include "config/decimal_text.h"
#include "config/screen_id.h"

#include <algorithm>
#include <climits>
#include <set>

#include "config/static_data.h"
#include "platform/core/log.h"
#include "platform/core/process_state.h"
#include "platform/core/random.h"
#include "platform/resources/resources.h"
#include "progress/user_data.h"

namespace {

// The map groups already said to be all cooling down.
std::set<int>& WarnedGroups() {
  // Built on first use and shared by later calls. The reset at the end of the file empties it,
  // after which a group can be reported again.
  static std::set<int> warned;
  return warned;
}

// "file: line L, column C: field /weapons/3/weaponType: what", the same shape as a file that does not
// parse, for a value that reads but cannot be used.
std::string FieldError(const std::string& path, const std::string& pointer, const std::string& what) {
  // Resolve gives the file actually found among these endings; when it finds none, the message
  // falls back to the configured path.
  std::string file = eng::Resources::Resolve(path, {".json", ".txt", ""});
  std::string where;
  if (auto text = eng::Resources::LoadText(path)) {
    // The position is left out when the pointer leads to nothing in the text, as for a list that
    // is missing altogether; the message then names the field alone.
    auto [line, col] = eng::LocateJsonPointer(*text, pointer);
    if (line > 0) where = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": ";
  }
  return (file.empty() ? path : file) + ": " + where + "field " + pointer + ": " + what;
}

// A value from the file as it appears in a message: quoted, with line breaks and other control
// characters escaped, so the message stays on one line.
std::string QuotedValue(const std::string& value) {
  // Indent -1 keeps the output on one line. The replace handler swaps invalid UTF-8 for a
  // replacement character, where the default handler would throw while an error is being reported.
  return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Has to run before the per-record checks: their loops do nothing on an empty list and Unique
// accepts it, so an empty file would pass.
template <class T>
bool NotEmpty(const std::vector<T>& list, const std::string& path, const std::string& member, std::string* error) {
  if (!list.empty()) return true;
  if (error) *error = FieldError(path, "/" + member, "no records (the list is missing or empty)");
  return false;
}

// The first value of a record that lies outside what the game can play, as "/field" and what is
// wrong with it; empty when every value is in range.
struct Bad {
  std::string field, what;
  // The field name alone marks a failure, so whoever fills a Bad has to set it.
  explicit operator bool() const { return !field.empty(); }
};

// Collects the checks of one record in a chain and keeps the first failure; later checks leave it
// alone. The order of the chain therefore decides which field is reported when several are wrong.
class RangeCheck {
 public:
  RangeCheck& Int(const char* field, long long v, long long lo, long long hi) {
    // Both limits are inclusive: with 0 to 100, the values 0 and 100 pass and 101 is refused.
    if (!bad_ && (v < lo || v > hi))
      bad_ = {std::string("/") + field,
              std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi)};
    return *this;
  }
  RangeCheck& Number(const char* field, double v, double lo, double hi) {
    // The test is written as "not inside" so that NaN is refused. Each comparison with NaN is
    // false, so a test for "below lo or above hi" would let it through.
    if (!bad_ && !(v >= lo && v <= hi))
      bad_ = {std::string("/") + field,
              DecimalText::Format(v) + " is outside " + DecimalText::Format(lo) + " to " + DecimalText::Format(hi)};
    return *this;
  }
  // For conditions a plain range cannot express, such as one field against another. The text is
  // built by the caller even when the rule holds.
  RangeCheck& Rule(const char* field, bool ok, const std::string& what) {
    if (!bad_ && !ok) bad_ = {std::string("/") + field, what};
    return *this;
  }
  const Bad& result() const { return bad_; }

 private:
  Bad bad_;
};

// A key that two records share: the second one is refused, naming the first.
template <class T, class Key>
bool Unique(const std::vector<T>& list, Key key, const std::string& path, const std::string& member, const char* field,
            std::string* error) {
  std::map<int, size_t> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    // emplace leaves an existing entry in place and returns it, so it->second is the index of the
    // first record with that key. For ids 4, 7, 4 the third record is refused as "4 is already the
    // id of /weapons/0".
    auto [it, fresh] = seen.emplace(key(list[i]), i);
    if (fresh) continue;
    if (error)
      *error = FieldError(path, "/" + member + "/" + std::to_string(i) + "/" + field,
                          std::to_string(key(list[i])) + " is already the " + field + " of /" + member + "/" +
                              std::to_string(it->second));
    return false;
  }
  return true;
}

// Joins the record's place and the field into one pointer: "/levels/2" and "/level" give
// "/levels/2/level". A null error pointer drops the text but not the refusal.
bool Report(const Bad& bad, const std::string& path, const std::string& at, std::string* error) {
  if (!bad) return true;
  if (error) *error = FieldError(path, at + bad.field, bad.what);
  return false;
}

// Limits of what the game plays. Far beyond the shipped values; they keep every sum and product the
// game works out inside 32 bits and every level buildable.
constexpr int kMaxOdds = 10000;         // odds are out of 10000
constexpr int kMaxWeight = 1000000;     // a weapon's weight in the draws (22 weapons stay far below 2^31)
constexpr int kMaxCount = 1000000;      // weapon counts and caps
constexpr int kMaxSeconds = 100000000;  // seconds of use (about three years)
constexpr int kMaxAttack = 1000000;
constexpr int kMaxMagazine = 1000;     // projectiles in a magazine
constexpr int kMaxPerShot = 100;       // projectiles in one shot
constexpr double kMaxSpeed = 1000;     // world units per second
constexpr double kMaxInterval = 3600;  // seconds between shots or to refill
// Applies to rows and columns separately, so a picture is cut into at most 64 x 64 = 4096 tiles.
constexpr int kMaxTiles = 64;          // tile rows or columns of a map picture

bool CheckLevels(const LevelConfig& cfg, std::string* error) {
  const std::string& path = StaticData::LevelUrl;
  if (!NotEmpty(cfg.levels, path, "levels", error)) return false;
  for (size_t i = 0; i < cfg.levels.size(); ++i) {
    const auto& l = cfg.levels[i];
    // An empty text is accepted because the record gives it a meaning of its own; any other text
    // has to parse.
    if (!l.fallGoldValue.empty() && !DecimalText::Parse(l.fallGoldValue)) {
      if (error)
        *error = FieldError(path, "/levels/" + std::to_string(i) + "/fallGoldValue",
                            QuotedValue(l.fallGoldValue) + " is not a decimal number");
      return false;
    }
    RangeCheck c;
    // Equal award limits pass the rule: 20 and 20 is accepted, while a maximum of 10 with a
    // minimum of 20 is refused at maxAwardProgress.
    c.Int("level", l.level, 1, UserData::kMaxLevel)
        .Int("minAwardProgress", l.minAwardProgress, 0, 100)
        .Int("maxAwardProgress", l.maxAwardProgress, 0, 100)
        .Rule("maxAwardProgress", l.maxAwardProgress >= l.minAwardProgress,
              std::to_string(l.maxAwardProgress) + " is below minAwardProgress " + std::to_string(l.minAwardProgress))
        .Int("awardKeyOdds", l.awardKeyOdds, 0, kMaxOdds);
    if (!Report(c.result(), path, "/levels/" + std::to_string(i), error)) return false;
  }
  // GetLevelData returns the first match, so a second record with the same level could not be
  // reached by its key.
  return Unique(
      cfg.levels, [](const LevelData& l) { return l.level; }, path, "levels", "level", error);
}

bool CheckWeapons(const WeaponConfig& cfg, std::string* error) {
  const std::string& path = StaticData::WeaponUrl;
  if (!NotEmpty(cfg.weapons, path, "weapons", error)) return false;
  for (size_t i = 0; i < cfg.weapons.size(); ++i) {
    const auto& w = cfg.weapons[i];
    const std::string at = "/weapons/" + std::to_string(i);
    std::string what, field;
    // weaponType and shapeStyle are cast straight to their enums by the record's getters, so a
    // number outside the enum has to be stopped here. In the launchPos test the size comes first,
    // which keeps the two index accesses inside the list.
    if (w.weaponType < 0 || w.weaponType >= kWeaponTypeCount) {
      field = "/weaponType";
      what = std::to_string(w.weaponType) + " is not a weapon kind (0 to " + std::to_string(kWeaponTypeCount - 1) + ")";
    } else if (w.shapeStyle < 0 || w.shapeStyle >= kShapeStyleCount) {
      field = "/shapeStyle";
      what =
          std::to_string(w.shapeStyle) + " is not a collider shape (0 to " + std::to_string(kShapeStyleCount - 1) + ")";
    } else if (w.launchPos.size() != 2 || !DecimalText::Parse(w.launchPos[0]) || !DecimalText::Parse(w.launchPos[1])) {
      field = "/launchPos";
      what = "expected two decimal numbers as texts (x and y)";
    }
    if (!what.empty()) {
      if (error) *error = FieldError(path, at + field, what);
      return false;
    }
    RangeCheck c;
    // The lower limit of maxAttack is the record's own minAttack: 5 and 3 are reported as "3 is
    // outside 5 to 1000000". Since minAttack is checked earlier in the chain, a bad minimum is
    // reported before it can serve as a limit.
    c.Int("id", w.id, 0, INT_MAX - 1)
        .Int("getType", w.getType, 0, INT_MAX - 1)
        .Int("odd", w.odd, 0, kMaxWeight)
        .Int("maxNum", w.maxNum, 0, kMaxCount)
        .Int("initNum", w.initNum, 0, kMaxCount)
        .Int("useTime", w.useTime, 0, kMaxSeconds)
        .Int("minAttack", w.minAttack, 0, kMaxAttack)
        .Int("maxAttack", w.maxAttack, w.minAttack, kMaxAttack)
        .Number("bulletSpeed", w.bulletSpeed, 0, kMaxSpeed)
        .Int("bulletNum", w.bulletNum, 0, kMaxMagazine)
        .Int("eachBulletNum", w.eachBulletNum, 0, kMaxPerShot)
        .Number("deflection", w.deflection, 0, 360)
        .Number("launchInterval", w.launchInterval, 0, kMaxInterval)
        .Number("refreshInterval", w.refreshInterval, 0, kMaxInterval)
        .Number("launchVolume", w.launchVolume, 0, 1);
    if (!Report(c.result(), path, at, error)) return false;
  }
  return Unique(
      cfg.weapons, [](const WeaponData& w) { return w.id; }, path, "weapons", "id", error);
}

bool CheckMaps(const MapConfig& cfg, std::string* error) {
  const std::string& path = StaticData::MapUrl;
  if (!NotEmpty(cfg.maps, path, "maps", error)) return false;
  for (size_t i = 0; i < cfg.maps.size(); ++i) {
    const auto& m = cfg.maps[i];
    // BuildTables divides the picture's width by colSum and its height by rowSum, so a zero must
    // not get past this point. The upper limit follows in the range check below.
    if (m.rowSum < 1 || m.colSum < 1) {
      if (error)
        *error = FieldError(path, "/maps/" + std::to_string(i) + (m.rowSum < 1 ? "/rowSum" : "/colSum"),
                            "a picture is cut into at least one row and one column");
      return false;
    }
    RangeCheck c;
    c.Int("id", m.id, 0, INT_MAX - 1)
        .Int("mapType", m.mapType, 0, INT_MAX - 1)
        .Int("rowSum", m.rowSum, 1, kMaxTiles)
        .Int("colSum", m.colSum, 1, kMaxTiles)
        .Int("bgType", m.bgType, 0, INT_MAX - 1);
    if (!Report(c.result(), path, "/maps/" + std::to_string(i), error)) return false;
  }
  return Unique(
      cfg.maps, [](const MapData& m) { return m.id; }, path, "maps", "id", error);
}

// Checks in stages, each one running only if nothing was found before: the three lists parse, they
// have equal lengths, the reward kinds and amounts are in range, the id is not negative. The first
// problem found is the one reported.
bool CheckAchieves(const AchieveConfig& cfg, std::string* error) {
  const std::string& path = StaticData::AchieveUrl;
  if (!NotEmpty(cfg.achieves, path, "achieves", error)) return false;
  for (size_t i = 0; i < cfg.achieves.size(); ++i) {
    const auto& a = cfg.achieves[i];
    const std::string at = "/achieves/" + std::to_string(i);
    auto target = Achievements::SplitTiers(a.target);
    auto reward = Achievements::SplitTiers(a.reward);
    auto num = Achievements::SplitTiers(a.rewardnum);
    std::string field, what;
    if (!target) {
      field = "/target";
    } else if (!reward) {
      field = "/reward";
    } else if (!num) {
      field = "/rewardnum";
    }
    if (!field.empty()) {
      what = "expected whole numbers separated by \"/\"";
    } else if (reward->size() != target->size() || num->size() != target->size()) {
      // One tier index addresses all three lists, so they must be equally long: target "3/10/25"
      // with reward "1/2" is refused at /reward. Three empty lists pass and describe an
      // achievement without tiers.
      field = reward->size() != target->size() ? "/reward" : "/rewardnum";
      what = "expected as many tiers as \"target\" has (" + std::to_string(target->size()) + ")";
    } else {
      for (int r : *reward)
        if (r < 0 || r > 3) {
          field = "/reward";
          what = "reward kind " + std::to_string(r) + " is not 0 (none), 1 (gold), 2 (keys) or 3 (a weapon)";
          break;
        }
      // Testing what.empty() in the loop condition skips this loop after a bad reward kind and
      // ends it at the first bad tier.
      for (size_t t = 0; what.empty() && t < target->size(); ++t) {
        if ((*target)[t] < 0) {
          field = "/target";
          what = "tier " + std::to_string(t) + " needs " + std::to_string((*target)[t]) + ", below 0";
        } else if ((*num)[t] < 0) {
          field = "/rewardnum";
          what = "tier " + std::to_string(t) + " gives " + std::to_string((*num)[t]) + ", below 0";
        }
      }
    }
    if (what.empty() && a.id < 0) {
      field = "/id";
      what = std::to_string(a.id) + " is below 0";
    }
    if (!what.empty()) {
      if (error) *error = FieldError(path, at + field, what);
      return false;
    }
  }
  return Unique(
      cfg.achieves, [](const AchieveData& a) { return a.id; }, path, "achieves", "id", error);
}

bool CheckGuide(const NewbieGuideConfig& cfg, std::string* error) {
  const std::string& path = StaticData::NewbieGuideUrl;
  if (!NotEmpty(cfg.newbieGuide, path, "newbieGuide", error)) return false;
  for (size_t i = 0; i < cfg.newbieGuide.size(); ++i) {
    const auto& g = cfg.newbieGuide[i];
    RangeCheck c;
    c.Int("step", g.step, 0, INT_MAX - 1)
        .Int("restoreStep", g.restoreStep, 0, INT_MAX - 1)
        .Int("animType", g.animType, 0, 1)
        .Rule("targetNames", !g.targetNames.empty(), "no object to highlight (the list is missing or empty)");
    // The whole list goes through the same RangeCheck, so the first bad screen number is kept. The
    // message shows its value, while the pointer names the list and not the position in it.
    for (size_t u = 0; u < g.uiIds.size(); ++u)
      c.Rule("uiIds", g.uiIds[u] >= 0 && g.uiIds[u] < kScreenIdCount,
             std::to_string(g.uiIds[u]) + " is not a screen (0 to " + std::to_string(kScreenIdCount - 1) + ")");
    if (!Report(c.result(), path, "/newbieGuide/" + std::to_string(i), error)) return false;
  }
  return Unique(
      cfg.newbieGuide, [](const NewbieGuideData& g) { return g.step; }, path, "newbieGuide", "step", error);
}

// A map picture the level builder can read pixel by pixel.
bool PictureReadable(const std::string& sprite) {
  // The file is looked up before decoding, so an empty or unknown name answers false without
  // calling LoadTexture.
  if (sprite.empty() || eng::Resources::Resolve(sprite, {".png", ".jpg", ""}).empty()) return false;
  return eng::Resources::LoadTexture(sprite) != nullptr;
}

}  // namespace

// The dictionaries hold copies of the records, so they are cleared together with the lists they
// were built from. Pointers handed out by the lookups, such as GetLevelData, are invalid
// afterwards.
void ConfigTables::ClearTables() {
  levelConfig = {};
  achieveConfig = {};
  weaponConfig = {};
  mapConfig = {};
  newbieConfig = {};
  weaponDic.clear();
  weaponKeyList.clear();
  mapDic.clear();
}

// Does the whole reading in one call by running Next until it answers Done or Failed. A caller
// that wants to spread the work over several turns can call Next itself and gets the same result.
bool ConfigTables::ReadConfigFiles(std::string* error) {
  FileReader reader;
  for (;;) {
    switch (reader.Next(error)) {
      case FileReader::Step::More: continue;
      case FileReader::Step::Done: return true;
      case FileReader::Step::Failed: return false;
    }
  }
}

// Reads in steps that part_ counts: 0 reads the levels, 1 the other four files, 2 publishes the
// tables, 3 means done and -1 failed. The files wait in the reader's own members until all five
// have passed their checks, so no lookup sees a partly checked set.
ConfigTables::FileReader::Step ConfigTables::FileReader::Next(std::string* error) {
  auto fail = [&] {
    // A failure in BuildTables comes after the lists were moved in, so the tables are cleared here
    // too. With part_ at -1, further calls land in the default case and answer Failed without
    // reading again.
    ClearTables();
    part_ = -1;
    return Step::Failed;
  };
  switch (part_) {
    case 0:
      // The previous tables go before the first file is read, so lookups find nothing until the
      // last step has finished.
      ClearTables();
      levels_ = eng::Resources::LoadJson<LevelConfig>(StaticData::LevelUrl, error);
      if (!levels_ || !CheckLevels(*levels_, error)) return fail();
      part_ = 1;
      return Step::More;
    case 1:
      achieves_ = eng::Resources::LoadJson<AchieveConfig>(StaticData::AchieveUrl, error);
      if (!achieves_ || !CheckAchieves(*achieves_, error)) return fail();
      weapons_ = eng::Resources::LoadJson<WeaponConfig>(StaticData::WeaponUrl, error);
      if (!weapons_ || !CheckWeapons(*weapons_, error)) return fail();
      maps_ = eng::Resources::LoadJson<MapConfig>(StaticData::MapUrl, error);
      if (!maps_ || !CheckMaps(*maps_, error)) return fail();
      guide_ = eng::Resources::LoadJson<NewbieGuideConfig>(StaticData::NewbieGuideUrl, error);
      if (!guide_ || !CheckGuide(*guide_, error)) return fail();
      part_ = 2;
      return Step::More;
    case 2:
      // The moves come before BuildTables because it works on weaponConfig and mapConfig. They
      // empty the reader's copies, which are not used again.
      levelConfig = std::move(*levels_);
      achieveConfig = std::move(*achieves_);
      weaponConfig = std::move(*weapons_);
      mapConfig = std::move(*maps_);
      newbieConfig = std::move(*guide_);
      if (!BuildTables(error)) return fail();
      part_ = 3;
      return Step::Done;
    default:
      // Read already, or failed: nothing more to do.
      return part_ == 3 ? Step::Done : Step::Failed;
  }
}

// Groups the weapons by getType and the maps by mapType, and tests the map pictures against their
// cuts. It may shorten mapConfig.maps, and on false it leaves the tables half built for Next to
// clear.
bool ConfigTables::BuildTables(std::string* error) {
  weaponDic.clear();
  weaponKeyList.clear();
  for (const WeaponData& w : weaponConfig.weapons) {
    // Lists the groups in order of first appearance: getType values 0, 1, 0, 3 give 0, 1, 3.
    if (std::find(weaponKeyList.begin(), weaponKeyList.end(), w.getType) == weaponKeyList.end())
      weaponKeyList.push_back(w.getType);
    weaponDic[w.getType].push_back(w);
  }
  mapDic.clear();
  // Surviving maps go into a separate list so that i stays the position in the file, which the
  // error pointers need.
  std::vector<MapData> kept;
  kept.reserve(mapConfig.maps.size());
  const auto& required = StaticData::startMapIDs;
  for (size_t i = 0; i < mapConfig.maps.size(); ++i) {
    const MapData& m = mapConfig.maps[i];
    const std::string at = "/maps/" + std::to_string(i);
    const bool isRequired = std::find(required.begin(), required.end(), m.id) != required.end();
    // The maps of levels 1 to 4 are decoded now; the others are checked without decoding (header,
    // size, a whole and undamaged file) and decoded when a level first draws them (GetRecentMapID).
    int width = 0, height = 0;
    bool readable = false;
    std::string why;
    // When the facts are not known, the branch further down decodes the picture to get its size,
    // so a file that cannot be inspected still gets a chance.
    const eng::Resources::PictureFacts facts =
        isRequired ? eng::Resources::PictureFacts{} : eng::Resources::InspectPicture(m.sprite);
    if (facts.known) {
      width = facts.width;
      height = facts.height;
      readable = facts.error.empty();
      why = facts.error;
    } else if (auto texture = PictureReadable(m.sprite) ? eng::Resources::LoadTexture(m.sprite) : nullptr) {
      width = texture->width;
      height = texture->height;
      readable = true;
    } else {
      why = eng::Resources::LastPictureError();
    }
    if (!readable) {
      // An unreadable picture stops the whole load only for a required map. Any other map is
      // logged and skipped, and the game runs without it.
      if (isRequired) {
        // Levels 1 to 4 always show these maps: without its picture a level has no block to break.
        if (error)
          *error = FieldError(StaticData::MapUrl, at + "/sprite",
                              "the picture " + QuotedValue(m.sprite) + " of a map of levels 1 to 4 cannot be read" +
                                  (why.empty() ? "" : " (" + why + ")"));
        return false;
      }
      eng::Log::Write("ZK_Config: map " + std::to_string(m.id) + " left out: its picture " + QuotedValue(m.sprite) +
                      " cannot be read");
      continue;
    }
    // Every pixel of a tile becomes a block: a tile must hold at least one and not more than a level
    // can be built from.
    const int tileW = width / m.colSum, tileH = height / m.rowSum;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    std::string field, what;
    // Integer division drops the remainder: 100 pixels over 8 columns make tiles 12 wide, and 40
    // pixels over 64 columns make tiles 0 wide, which is refused at /colSum. When both sides are
    // wrong, the column count is named.
    if (tileW < 1 || tileH < 1) {
      field = tileW < 1 ? "/colSum" : "/rowSum";
      what = "cuts the " + size + " picture " + QuotedValue(m.sprite) + " into tiles with no pixel";
    } else if (tileW > kMaxTileSide || tileH > kMaxTileSide) {
      field = tileW > kMaxTileSide ? "/colSum" : "/rowSum";
      what = "cuts the " + size + " picture " + QuotedValue(m.sprite) + " into tiles of " + std::to_string(tileW) +
             " x " + std::to_string(tileH) + " pixels, more than the " + std::to_string(kMaxTileSide) + " x " +
             std::to_string(kMaxTileSide) + " blocks a level can hold";
    }
    if (!what.empty()) {
      if (error) *error = FieldError(StaticData::MapUrl, at + field, what);
      // A bad cut fails the load for any map, required or not, unlike an unreadable picture.
      return false;
    }
    kept.push_back(m);
    mapDic[m.mapType].push_back(m);
  }
  // GetMapData searches this list, so a map left out above is unknown to it as well. A group that
  // lost all its maps has no entry in mapDic.
  mapConfig.maps = std::move(kept);
  return true;
}

const LevelData* ConfigTables::GetLevelData(int /*mode*/, int level) {
  const auto& levels = levelConfig.levels;
  if (levels.empty()) return nullptr;
  // From the record count on, the last record of the file answers, picked by position and not by
  // key: with 50 records, levels 50, 51 and 900 share it. The file therefore has to end with its
  // highest level. Level 0 or below matches nothing and gives null.
  if (level >= static_cast<int>(levels.size())) return &levels.back();
  for (const auto& l : levels)
    if (l.level == level) return &l;
  return nullptr;
}

// The pointer leads into weaponConfig and holds until the tables are cleared or read again; an
// unknown id gives null.
const WeaponData* ConfigTables::GetWeaponData(int id) {
  for (const auto& w : weaponConfig.weapons)
    if (w.id == id) return &w;
  return nullptr;
}

std::vector<int> ConfigTables::OwnedWeaponIds() {
  std::vector<int> owned;
  for (const auto& w : weaponConfig.weapons)
    if (UserData::IsHasWeapon(w.id)) owned.push_back(w.id);
  // Sorted by id, so the result does not depend on the order of the weapons in the file.
  std::sort(owned.begin(), owned.end());
  return owned;
}

const MapData* ConfigTables::GetMapData(int id) {
  for (const auto& m : mapConfig.maps)
    if (m.id == id) return &m;
  return nullptr;
}

const NewbieGuideData* ConfigTables::GetNewbieGuideData(int step) {
  for (const auto& s : newbieConfig.newbieGuide)
    if (s.step == step) return &s;
  return nullptr;
}

// Picks the map for the current level: a fixed one for the starting levels, where type plays no
// part, otherwise a random one from the group that is not cooling down. Returns -1 when the group
// has no map left.
int ConfigTables::GetRecentMapID(int type) {
  int level = UserData::GetRecentLevel();
  if (level >= 1 && level <= static_cast<int>(StaticData::startMapIDs.size()))
    return StaticData::startMapIDs[static_cast<size_t>(level - 1)];
  // find is used because operator[] would add an empty group for an unknown type.
  auto it = mapDic.find(type);
  if (it == mapDic.end() || it->second.empty()) {
    eng::Log::Write("ZK_Config: no map of group " + std::to_string(type));
    return -1;
  }
  std::vector<int> left;
  for (const MapData& m : it->second)
    if (!UserData::TickIsMapCoolingDown(m.id)) left.push_back(m.id);
  // If a group holds three maps and all three are cooling down, the list is refilled with all
  // three. After this block it holds at least one id, which the draw below relies on.
  if (left.empty()) {
    // Only when the group holds fewer maps than the cool-down: draw from all of them (said once).
    if (WarnedGroups().insert(type).second)
      eng::Log::Write("ZK_Config: every map of group " + std::to_string(type) + " is cooling down; any may come");
    for (const MapData& m : it->second) left.push_back(m.id);
  }
  const int id = left[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(left.size())))];
  // A later map's picture is decoded when first drawn: one that cannot be leaves the group, as it
  // would have at start-up, and another is drawn.
  const MapData* m = GetMapData(id);
  // For a map that was only inspected at start-up, this can be the first decoding.
  if (m && !eng::Resources::LoadTexture(m->sprite)) {
    eng::Log::Write("ZK_Config: map " + std::to_string(id) + " left out: its picture " + QuotedValue(m->sprite) +
                    " cannot be read");
    // The map leaves its group but stays in mapConfig, so GetMapData still finds it by id.
    std::erase_if(it->second, [id](const MapData& d) { return d.id == id; });
    // Ids are unique, so each round removes one map from the group. The recursion ends with a
    // readable picture or, once the group is empty, with -1.
    return GetRecentMapID(type);
  }
  return id;
}

// An unknown group counts as fully owned, so true does not prove that the player has a weapon of
// it.
bool ConfigTables::IsHasAllWeapon(int type) {
  auto it = weaponDic.find(type);
  if (it == weaponDic.end()) return true;  // nothing of that group to own
  for (const WeaponData& w : it->second)
    if (!UserData::IsHasWeapon(w.id)) return false;
  return true;
}

// Counts different weapons, not the number of pieces owned of each.
int ConfigTables::GetHasWeaponSum() {
  int n = 0;
  for (const WeaponData& w : weaponConfig.weapons)
    if (UserData::IsHasWeapon(w.id)) ++n;
  return n;
}

// Turns a drawn number into a key by running totals, which have to rise along the list. With (7,
// 10), (8, 30), (9, 60), the numbers 0 to 9 give 7, 10 to 29 give 8, 30 to 59 give 9, and 60 gives
// -1.
int ConfigTables::GetDicKey(int num, const std::vector<std::pair<int, int>>& equipDic) {
  for (const auto& [key, total] : equipDic)
    if (total > num) return key;
  return -1;
}

// ClearTables does not touch the set of reported groups, so the reset empties it separately. A
// table added to the class belongs in ClearTables and in this list of names.
ENG_RESETS("levelConfig achieveConfig weaponConfig mapConfig newbieConfig weaponDic weaponKeyList mapDic warned", [] {
  ConfigTables::ClearTables();
  WarnedGroups().clear();
});
