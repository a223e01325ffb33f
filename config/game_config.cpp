// The configuration service: the creation step, the configuration and language files, lookups.
#include "config/game_config.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <locale>
#include <map>
#include <set>

#include "config/decimal_text.h"
#include "config/game_tools.h"
#include "config/text_node.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/settings_store.h"
#include "platform/window/app_events.h"
#include "progress/user_data.h"

namespace {

// "file: line L, column C: field /weapons/3/weaponType: what", the same shape as a file that does not
// parse, for a value that reads but cannot be used.
std::string FieldError(const std::string& path, const std::string& pointer, const std::string& what) {
  std::string file = eng::Resources::Resolve(path, {".json", ".txt", ""});
  std::string where;
  if (auto text = eng::Resources::LoadText(path)) {
    auto [line, col] = eng::LocateJsonPointer(*text, pointer);
    if (line > 0) where = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": ";
  }
  return (file.empty() ? path : file) + ": " + where + "field " + pointer + ": " + what;
}

// A value from the file as it appears in a message: quoted, with line breaks and other control
// characters escaped, so the message stays on one line.
std::string QuotedValue(const std::string& value) {
  return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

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
  explicit operator bool() const { return !field.empty(); }
};

class RangeCheck {
 public:
  RangeCheck& Int(const char* field, long long v, long long lo, long long hi) {
    if (!bad_ && (v < lo || v > hi))
      bad_ = {std::string("/") + field,
              std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi)};
    return *this;
  }
  RangeCheck& Number(const char* field, double v, double lo, double hi) {
    if (!bad_ && !(v >= lo && v <= hi))
      bad_ = {std::string("/") + field,
              DecimalText::Format(v) + " is outside " + DecimalText::Format(lo) + " to " + DecimalText::Format(hi)};
    return *this;
  }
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
constexpr int kMaxTiles = 64;          // tile rows or columns of a map picture

bool CheckLevels(const LevelConfig& cfg, std::string* error) {
  const std::string& path = StaticData::LevelUrl;
  if (!NotEmpty(cfg.levels, path, "levels", error)) return false;
  for (size_t i = 0; i < cfg.levels.size(); ++i) {
    const auto& l = cfg.levels[i];
    if (!l.fallGoldValue.empty() && !DecimalText::Parse(l.fallGoldValue)) {
      if (error)
        *error = FieldError(path, "/levels/" + std::to_string(i) + "/fallGoldValue",
                            QuotedValue(l.fallGoldValue) + " is not a decimal number");
      return false;
    }
    RangeCheck c;
    c.Int("level", l.level, 1, UserData::kMaxLevel)
        .Int("minAwardProgress", l.minAwardProgress, 0, 100)
        .Int("maxAwardProgress", l.maxAwardProgress, 0, 100)
        .Rule("maxAwardProgress", l.maxAwardProgress >= l.minAwardProgress,
              std::to_string(l.maxAwardProgress) + " is below minAwardProgress " + std::to_string(l.minAwardProgress))
        .Int("awardKeyOdds", l.awardKeyOdds, 0, kMaxOdds);
    if (!Report(c.result(), path, "/levels/" + std::to_string(i), error)) return false;
  }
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
      field = reward->size() != target->size() ? "/reward" : "/rewardnum";
      what = "expected as many tiers as \"target\" has (" + std::to_string(target->size()) + ")";
    } else {
      for (int r : *reward)
        if (r < 0 || r > 3) {
          field = "/reward";
          what = "reward kind " + std::to_string(r) + " is not 0 (none), 1 (gold), 2 (keys) or 3 (a weapon)";
          break;
        }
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
  if (sprite.empty() || eng::Resources::Resolve(sprite, {".png", ".jpg", ""}).empty()) return false;
  return eng::Resources::LoadTexture(sprite) != nullptr;
}

// Well-formed UTF-8: no overlong forms, no surrogate halves, nothing above U+10FFFF. The text
// drawing decodes what the files hold, so a byte sequence it would have to guess at is refused here.
bool ValidUtf8(const std::string& s, size_t& badAt) {
  for (size_t i = 0; i < s.size();) {
    size_t len = eng::Utf8CharAt(s, i);
    if (len == 0) {
      badAt = i;
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

const char* Texts::LangName(int lang) {
  static const char* const kNames[kLangCount] = {"English", "Chinese", "TraditionalChinese", "Spain", "Portugal",
                                                 "Russian", "Japanese"};
  return lang >= 0 && lang < kLangCount ? kNames[lang] : nullptr;
}

const char* ScreenIdName(ScreenId id) {
  static const char* const kNames[kScreenIdCount] = {
      "UI_Main",    "UI_Result",   "UI_OpenGift",      "UI_Arsenal",    "UI_AddGold", "UI_Gain",    "UI_Gold",
      "UI_Prompt",  "UI_Rate",     "UI_Relive",        "UI_OpenGift_2", "UI_Loading", "UI_Network", "UI_TryOut",
      "UI_Achieve", "UI_Handbook", "UI_AchievePrompt", "UI_NewGuide",   "UI_None"};
  int i = static_cast<int>(id);
  return i >= 0 && i < kScreenIdCount ? kNames[i] : "";
}

// ------------------------------------------------------------------------------------ lifecycle

void GameConfig::Awake() {
  // 1. The instance, and the day rollover whenever the player comes back to the game.
  Instance = this;
  failed_ = false;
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
  std::string error;
  if (!ReadConfigFiles(&error)) {
    failed_ = true;
    eng::Startup::Fail(error);
    return;
  }
  stageCache = StageCache{};
  stageCache.reset();
  // 10. The language-bound texts below this object.
  textnodes.clear();
  std::vector<TextNode*> nodes;
  gameObject()->GetComponentsInChildren<TextNode>(nodes, true);
  for (TextNode* n : nodes) textnodes.emplace_back(n);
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
  langtxt.clear();
  if (!LoadLangFile(static_cast<int>(Lang::English), &error)) {
    failed_ = true;
    ClearTables();
    eng::Startup::Fail(error);
    return;
  }
  int lang = UserData::GetLang();
  if (!LangName(lang)) {
    eng::Log::Write("ZK_Config: stored language " + std::to_string(lang) + " is not one of the game's; using English");
    lang = static_cast<int>(Lang::English);
  }
  if (!ApplyLang(lang, &error)) {
    failed_ = true;
    ClearTables();
    eng::Startup::Fail(error);
    return;
  }
  // 13.
  isloadeddone = true;
}

void GameConfig::Start() {
  if (!failed_) Run();
}

void GameConfig::Update() {
  if (!failed_) UpdateBurst();
}

void GameConfig::OnDestroy() {
  if (resumed_.id != 0) eng::AppEvents::Remove(resumed_.id);
  resumed_.id = 0;
  if (Instance == this) Instance = nullptr;
}

void GameConfig::OnApplicationPause(bool pause) {
  if (!pause && !failed_) Run();
}

// ------------------------------------------------------------------------------ configuration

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

bool ConfigTables::ReadConfigFiles(std::string* error) {
  ClearTables();
  auto fail = [&] {
    ClearTables();
    return false;
  };
  auto levels = GameTools::readJson<LevelConfig>(StaticData::LevelUrl, error);
  if (!levels || !CheckLevels(*levels, error)) return fail();
  auto achieves = GameTools::readJson<AchieveConfig>(StaticData::AchieveUrl, error);
  if (!achieves || !CheckAchieves(*achieves, error)) return fail();
  auto weapons = GameTools::readJson<WeaponConfig>(StaticData::WeaponUrl, error);
  if (!weapons || !CheckWeapons(*weapons, error)) return fail();
  auto maps = GameTools::readJson<MapConfig>(StaticData::MapUrl, error);
  if (!maps || !CheckMaps(*maps, error)) return fail();
  auto guide = GameTools::readJson<NewbieGuideConfig>(StaticData::NewbieGuideUrl, error);
  if (!guide || !CheckGuide(*guide, error)) return fail();
  levelConfig = std::move(*levels);
  achieveConfig = std::move(*achieves);
  weaponConfig = std::move(*weapons);
  mapConfig = std::move(*maps);
  newbieConfig = std::move(*guide);
  if (!BuildTables(error)) return fail();
  return true;
}

bool ConfigTables::BuildTables(std::string* error) {
  weaponDic.clear();
  weaponKeyList.clear();
  for (const WeaponData& w : weaponConfig.weapons) {
    if (std::find(weaponKeyList.begin(), weaponKeyList.end(), w.getType) == weaponKeyList.end())
      weaponKeyList.push_back(w.getType);
    weaponDic[w.getType].push_back(w);
  }
  mapDic.clear();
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
      return false;
    }
    kept.push_back(m);
    mapDic[m.mapType].push_back(m);
  }
  mapConfig.maps = std::move(kept);
  return true;
}

bool GameConfig::IsLoadedDone() { return Instance && Instance->isloadeddone; }

const LevelData* ConfigTables::GetLevelData(int /*mode*/, int level) {
  const auto& levels = levelConfig.levels;
  if (levels.empty()) return nullptr;
  if (level >= static_cast<int>(levels.size())) return &levels.back();
  for (const auto& l : levels)
    if (l.level == level) return &l;
  return nullptr;
}

const WeaponData* ConfigTables::GetWeaponData(int id) {
  for (const auto& w : weaponConfig.weapons)
    if (w.id == id) return &w;
  return nullptr;
}

std::vector<int> ConfigTables::OwnedWeaponIds() {
  std::vector<int> owned;
  for (const auto& w : weaponConfig.weapons)
    if (UserData::IsHasWeapon(w.id)) owned.push_back(w.id);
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

int ConfigTables::GetRecentMapID(int type) {
  int level = UserData::GetRecentLevel();
  if (level >= 1 && level <= static_cast<int>(StaticData::startMapIDs.size()))
    return StaticData::startMapIDs[static_cast<size_t>(level - 1)];
  auto it = mapDic.find(type);
  if (it == mapDic.end() || it->second.empty()) {
    eng::Log::Write("ZK_Config: no map of group " + std::to_string(type));
    return -1;
  }
  std::vector<int> left;
  for (const MapData& m : it->second)
    if (!UserData::TickIsMapCoolingDown(m.id)) left.push_back(m.id);
  if (left.empty()) {
    // Only when the group holds fewer maps than the cool-down: draw from all of them (said once).
    static std::set<int> warned;
    if (warned.insert(type).second)
      eng::Log::Write("ZK_Config: every map of group " + std::to_string(type) + " is cooling down; any may come");
    for (const MapData& m : it->second) left.push_back(m.id);
  }
  const int id = left[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(left.size())))];
  // A later map's picture is decoded when first drawn: one that cannot be leaves the group, as it
  // would have at start-up, and another is drawn.
  const MapData* m = GetMapData(id);
  if (m && !eng::Resources::LoadTexture(m->sprite)) {
    eng::Log::Write("ZK_Config: map " + std::to_string(id) + " left out: its picture " + QuotedValue(m->sprite) +
                    " cannot be read");
    std::erase_if(it->second, [id](const MapData& d) { return d.id == id; });
    return GetRecentMapID(type);
  }
  return id;
}

bool ConfigTables::IsHasAllWeapon(int type) {
  auto it = weaponDic.find(type);
  if (it == weaponDic.end()) return true;  // nothing of that group to own
  for (const WeaponData& w : it->second)
    if (!UserData::IsHasWeapon(w.id)) return false;
  return true;
}

int ConfigTables::GetHasWeaponSum() {
  int n = 0;
  for (const WeaponData& w : weaponConfig.weapons)
    if (UserData::IsHasWeapon(w.id)) ++n;
  return n;
}

int ConfigTables::GetDicKey(int num, const std::vector<std::pair<int, int>>& equipDic) {
  for (const auto& [key, total] : equipDic)
    if (total > num) return key;
  return -1;
}

std::shared_ptr<eng::Sprite> GameAssets::LoadSprite(const std::string& path) {
  return path.empty() ? nullptr : eng::Resources::LoadSprite(path);
}

eng::GameObject* GameAssets::LoadObj(const std::string& path) {
  return path.empty() ? nullptr : eng::Resources::LoadTemplate(path);
}

std::shared_ptr<eng::Texture> GameAssets::LoadTexture2D(const std::string& path) {
  return path.empty() ? nullptr : eng::Resources::LoadTexture(path);
}

// ---------------------------------------------------------------------------------------- texts

bool Texts::ParseLanguage(const std::string& raw, const std::string& file,
                              std::unordered_map<std::string, std::string>& table, std::string* error) {
  std::string_view text = raw;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark
  size_t badAt = 0;
  std::string copy(text);
  if (!ValidUtf8(copy, badAt)) {
    if (error) {
      int line =
          1 + static_cast<int>(std::count(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(badAt), '\n'));
      *error = file + ": line " + std::to_string(line) + ": not UTF-8 text";
    }
    return false;
  }
  std::unordered_map<std::string, std::string> read;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A file saved with Windows line ends: the carriage return is not part of the text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t eq = line.find('=');
    if (eq != std::string_view::npos && eq > 0)
      read[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (read.empty()) {
    if (error) *error = file + ": holds no key=value line";
    return false;
  }
  for (auto& [k, v] : read) table[k] = std::move(v);
  return true;
}

bool Texts::LoadLangFile(int lang, std::string* error) {
  const char* name = LangName(lang);
  if (!name) {
    if (error)
      *error = "language " + std::to_string(lang) + " is not one of the game's languages (0 to " +
               std::to_string(kLangCount - 1) + ")";
    return false;
  }
  const std::string path = std::string("Language/") + name;
  auto text = GameTools::readTxt(path);
  if (!text) {
    if (error) *error = path + ": file not found under " + eng::Resources::Root();
    return false;
  }
  std::string file = eng::Resources::Resolve(path, {".json", ".txt", ".bytes", ""});
  return ParseLanguage(*text, file.empty() ? path : file, langtxt, error);
}

bool Texts::ApplyLang(int lang, std::string* error) {
  if (!LoadLangFile(lang, error)) return false;
  UserData::SetLang(lang);
  RefreshTextNodes();
  return true;
}

void Texts::RefreshTextNodes() {
  for (auto& node : textnodes)
    if (node) node->UpdateText();
}

void Texts::SetLang(int lang) {
  std::string error;
  if (!ApplyLang(lang, &error)) eng::Log::Write("ZK_Config: language not changed: " + error);
}

bool Texts::LoadLang() {
  std::string error;
  if (LoadLangFile(UserData::GetLang(), &error)) return true;
  eng::Log::Write("ZK_Config: language not loaded: " + error);
  return false;
}

std::string Texts::GetTxt(const std::string& key) {
  auto it = langtxt.find(key);
  return it == langtxt.end() ? std::string() : it->second;
}
