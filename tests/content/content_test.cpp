// Checks the shipped content under assets/: the five configuration files, the files their
// records name, and the language files. The game trusts this data (level numbers without gaps,
// the start weapons, the first maps, every weapon kind...), so a slip here shows up as a dead
// level or a missing weapon long after the edit; these tests catch it at build time.
//
// Map tiles are checked pixel by pixel by tools/check_maps.py (PNG reading stays out of here).
//
// Build alone (one line):
//   g++ -std=c++20 -DPIXELSHOT_SOURCE_ASSETS='"/path/to/assets"' tests/content/content_test.cpp
//       -lgtest -lgtest_main -pthread

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef PIXELSHOT_SOURCE_ASSETS
#error "PIXELSHOT_SOURCE_ASSETS must name the assets folder"
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets{PIXELSHOT_SOURCE_ASSETS};

// A file that cannot be opened gives the same empty string as an empty one; callers treat both as
// a failure. Binary mode keeps carriage returns, which the language test looks for.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Loads "Config/<name>.json" and returns the array under its single member, or fails the test.
json LoadRecords(const std::string& name, const std::string& member) {
  const fs::path path = kAssets / "Config" / (name + ".json");
  const std::string text = ReadText(path);
  // EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
  // function that returns one. Failures are recorded, and the function still has to hand back
  // something usable.
  EXPECT_FALSE(text.empty()) << "cannot read " << path;
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  EXPECT_FALSE(doc.is_discarded()) << path << " is not valid JSON";
  // The tests run from left to right, so the member is looked up only once the document is known
  // to be an object. On failure the caller gets an empty array: its loop runs zero times, but the
  // test is already marked as failed.
  if (doc.is_discarded() || !doc.is_object() || !doc.contains(member) || !doc[member].is_array()) {
    ADD_FAILURE() << path << " has no array \"" << member << "\"";
    return json::array();
  }
  EXPECT_EQ(doc.size(), 1u) << path << " holds more than the member \"" << member << "\"";
  return doc[member];
}

// A resource path such as "Icons/weapon_pistol" names assets/Icons/weapon_pistol.<ext>.
bool ResourceExists(const std::string& resource, const std::string& ext) {
  // An empty name is refused first, since otherwise a file called just ".png" in the assets folder
  // would be looked for.
  return !resource.empty() && fs::is_regular_file(kAssets / (resource + ext));
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, sep)) parts.push_back(part);
  // getline does not report an empty last part, so it is added by hand: "1/2/" gives "1", "2" and
  // "". Without this a stray separator at the end of a tier list would go unnoticed. An empty text
  // gives no parts at all.
  if (!text.empty() && text.back() == sep) parts.emplace_back();
  return parts;
}

bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  // The length check rejects a lone "-", for which all_of would otherwise succeed on an empty
  // range. "-5" passes; "+5", " 5" and "1.5" do not.
  return i < s.size() && std::all_of(s.begin() + i, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDecimal(const std::string& s) {
  // Without this an empty string would pass, because strtod stops at its start, which is then also
  // its end.
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  // The whole text has to be consumed: "0.5" passes, while "0.5x" stops early and "up" does not
  // advance at all.
  return end == s.c_str() + s.size();
}

// ------------------------------------------------------------------ record formats

enum class Kind { Int, Number, Text, IntList, NumberList, TextList };

struct Field {
  const char* name;
  Kind kind;
};

// Int is strict and refuses 1.0, while Number takes both forms. A list kind accepts an empty
// array, because all_of is true for no elements; tests that need entries check the size
// themselves.
bool HasKind(const json& v, Kind kind) {
  auto all = [&v](auto pred) { return v.is_array() && std::all_of(v.begin(), v.end(), pred); };
  switch (kind) {
    case Kind::Int: return v.is_number_integer();
    case Kind::Number: return v.is_number();
    case Kind::Text: return v.is_string();
    case Kind::IntList: return all([](const json& e) { return e.is_number_integer(); });
    case Kind::NumberList: return all([](const json& e) { return e.is_number(); });
    case Kind::TextList: return all([](const json& e) { return e.is_string(); });
  }
  return false;
}

// The file name is given without its extension. It also becomes the last part of the test's name,
// so it may hold only characters that GoogleTest allows there.
struct FileFormat {
  const char* file;
  const char* member;
  std::vector<Field> fields;
};

// This table has to change together with the files: each record is checked for exactly these
// fields, so one added only here or only in a file fails the format test. The launchPos numbers
// are stored as text, hence TextList.
const std::vector<FileFormat> kFormats = {
    {"Levels",
     "levels",
     {{"mode", Kind::Int},
      {"level", Kind::Int},
      {"minAwardProgress", Kind::Int},
      {"maxAwardProgress", Kind::Int},
      {"passAwardType", Kind::Int},
      {"passAwardNum", Kind::Text},
      {"fallGoldNum", Kind::Int},
      {"fallGoldValue", Kind::Text},
      {"awardKeyOdds", Kind::Int},
      {"explain", Kind::Text}}},
    {"Weapons",
     "weapons",
     {{"id", Kind::Int},
      {"name", Kind::Text},
      {"getType", Kind::Int},
      {"weaponType", Kind::Int},
      {"useType", Kind::Int},
      {"odd", Kind::Int},
      {"initNum", Kind::Int},
      {"maxNum", Kind::Int},
      {"useTime", Kind::Int},
      {"shapeStyle", Kind::Int},
      {"maxBulletNum", Kind::Int},
      {"minAttack", Kind::Int},
      {"maxAttack", Kind::Int},
      {"bulletSpeed", Kind::Number},
      {"bulletNum", Kind::Int},
      {"eachBulletNum", Kind::Int},
      {"deflectionType", Kind::Int},
      {"deflection", Kind::Number},
      {"launchInterval", Kind::Number},
      {"refreshInterval", Kind::Number},
      {"sprite", Kind::Text},
      {"prefab", Kind::Text},
      {"bulletUrl", Kind::Text},
      {"launchPos", Kind::TextList},
      {"launchButtleSound", Kind::Text},
      {"launchVolume", Kind::Number},
      {"refreshButtleSound", Kind::Text},
      {"refreshVolume", Kind::Number},
      {"explain", Kind::Text}}},
    {"Maps",
     "maps",
     {{"id", Kind::Int},
      {"mapType", Kind::Int},
      {"rowSum", Kind::Int},
      {"colSum", Kind::Int},
      {"sprite", Kind::Text},
      {"bgType", Kind::Int}}},
    {"Achieves",
     "achieves",
     {{"id", Kind::Int},
      {"name", Kind::Text},
      {"info", Kind::Text},
      {"type", Kind::Text},
      {"daily", Kind::Int},
      {"game", Kind::Int},
      {"target", Kind::Text},
      {"reward", Kind::Text},
      {"rewardnum", Kind::Text},
      {"tagSprite", Kind::Text},
      {"explain", Kind::Text}}},
    {"NewbieGuide",
     "newbieGuide",
     {{"step", Kind::Int},
      {"guideType", Kind::Int},
      {"restoreStep", Kind::Int},
      {"uiIds", Kind::IntList},
      {"targetType", Kind::Int},
      {"targetNames", Kind::TextList},
      {"targetOffset", Kind::NumberList},
      {"targetScale", Kind::NumberList},
      {"infoText", Kind::Text},
      {"infoPos", Kind::Number},
      {"animType", Kind::Int},
      {"animAngle", Kind::Number}}},
};

class ConfigFormat : public ::testing::TestWithParam<FileFormat> {};

TEST_P(ConfigFormat, EveryRecordHasEveryFieldWithItsType) {
  const FileFormat& format = GetParam();
  const json records = LoadRecords(format.file, format.member);
  // An empty array would pass the loop below without a single check.
  ASSERT_FALSE(records.empty()) << format.file << " holds no records";
  for (size_t i = 0; i < records.size(); ++i) {
    const json& r = records[i];
    ASSERT_TRUE(r.is_object()) << format.file << " record " << i;
    for (const Field& f : format.fields) {
      // Has to be an ASSERT, because reading a missing key from a const JSON object with
      // operator[] is undefined.
      ASSERT_TRUE(r.contains(f.name)) << format.file << " record " << i << " lacks " << f.name;
      EXPECT_TRUE(HasKind(r[f.name], f.kind))
          << format.file << " record " << i << ": " << f.name << " has the wrong type: " << r[f.name].dump();
    }
    // All known fields are present at this point, so an equal count means there are no others. A
    // map record has six; a misspelt extra one would make it seven.
    EXPECT_EQ(r.size(), format.fields.size())
        << format.file << " record " << i << " has fields the game does not know: " << r.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(AllFiles, ConfigFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& p) { return std::string(p.param.file); });

// ------------------------------------------------------------------ levels

TEST(Levels, NumberedFromOneWithoutGapsInFileOrder) {
  const json levels = LoadRecords("Levels", "levels");
  // Sets a lower limit for the table, and also keeps the loop from passing on an empty array after
  // a failed load.
  ASSERT_GE(levels.size(), 200u);
  for (size_t i = 0; i < levels.size(); ++i)
    ASSERT_EQ(levels[i].value("level", -1), static_cast<int>(i) + 1) << "record " << i;
}

TEST(Levels, RewardsAreWithinTheirRules) {
  // The fallback passed to value() is used only when a field is absent, and in the checks below it
  // is mostly picked to break the rule under test, such as -1 where 0 is the minimum. Missing
  // fields are therefore reported and do not slip through.
  for (const json& l : LoadRecords("Levels", "levels")) {
    const int n = l.value("level", 0);
    // Gold is added as whole numbers: a fraction per block would make the takings fractional.
    const std::string gold = l.value("fallGoldValue", "");
    // Stops before std::stoi, which throws on text that is not a number.
    ASSERT_TRUE(IsInteger(gold)) << "level " << n << " fallGoldValue \"" << gold << "\"";
    EXPECT_GE(std::stoi(gold), 1) << "level " << n;
    // The award increment is drawn from [min, max): max must be above min.
    EXPECT_GE(l.value("minAwardProgress", -1), 0) << "level " << n;
    // Equal bounds would leave nothing to draw. With 10 and 11 the only possible result is 10,
    // which is allowed.
    EXPECT_GT(l.value("maxAwardProgress", 0), l.value("minAwardProgress", 0)) << "level " << n;
    const int key = l.value("awardKeyOdds", -1);
    EXPECT_TRUE(key >= 0 && key <= 10000) << "level " << n << " awardKeyOdds " << key;
  }
}

// ------------------------------------------------------------------ weapons

TEST(Weapons, IdsAreUniqueAndTheStartWeaponsExist) {
  std::map<int, json> byId;
  for (const json& w : LoadRecords("Weapons", "weapons")) {
    const int id = w.value("id", -1);
    // emplace leaves the map unchanged when the id is already there and reports that in second, so
    // the first record with an id is the one examined below.
    EXPECT_TRUE(byId.emplace(id, w).second) << "weapon id " << id << " used twice";
  }
  // ASSERT protects the lookups that follow: operator[] would insert a null entry for a missing
  // weapon, and value() throws on null.
  for (int id = 0; id <= 4; ++id) ASSERT_TRUE(byId.count(id)) << "weapon " << id << " is missing";
  // 0 and 4 are equipped on levels 1 and 2; 2 is the first award weapon; 3 the first key-chest prize.
  EXPECT_GE(byId[0].value("initNum", 0), 1) << "weapon 0 must be owned from the start";
  EXPECT_GE(byId[4].value("initNum", 0), 1) << "weapon 4 must be owned from the start";
  EXPECT_EQ(byId[2].value("getType", -1), 2) << "weapon 2 is won on the result screen";
  EXPECT_EQ(byId[3].value("getType", -1), 1) << "weapon 3 is the first key-chest prize";
}

TEST(Weapons, EveryGroupAndEveryKindIsPresent) {
  std::map<int, int> perGroup;
  std::set<int> kinds;
  for (const json& w : LoadRecords("Weapons", "weapons")) {
    const int group = w.value("getType", -1), kind = w.value("weaponType", -1);
    EXPECT_TRUE(group >= 0 && group <= 3) << "weapon " << w.value("id", -1) << " group " << group;
    EXPECT_TRUE(kind >= 0 && kind <= 14) << "weapon " << w.value("id", -1) << " kind " << kind;
    ++perGroup[group];
    kinds.insert(kind);
  }
  // operator[] creates a count of 0 for a group no weapon belongs to, so an absent group fails the
  // comparison like any other.
  for (int group = 0; group <= 3; ++group) EXPECT_GT(perGroup[group], 0) << "group " << group;
  EXPECT_GE(perGroup[0], 10) << "the gold lottery should fill two arsenal pages";
  for (int kind = 0; kind <= 14; ++kind) EXPECT_TRUE(kinds.count(kind)) << "no weapon of kind " << kind;
}

TEST(Weapons, TuningValuesAreUsable) {
  for (const json& w : LoadRecords("Weapons", "weapons")) {
    const int id = w.value("id", -1);
    const int shape = w.value("shapeStyle", -1);
    EXPECT_TRUE(shape >= 0 && shape <= 3) << "weapon " << id;
    EXPECT_GE(w.value("minAttack", 0), 1) << "weapon " << id;
    // Equal attack limits are allowed and mean a fixed damage; only a maximum below the minimum is
    // an error.
    EXPECT_GE(w.value("maxAttack", 0), w.value("minAttack", 0)) << "weapon " << id;
    EXPECT_GE(w.value("bulletNum", 0), 1) << "weapon " << id << " would never fire";
    EXPECT_GE(w.value("eachBulletNum", 0), 1) << "weapon " << id;
    EXPECT_GT(w.value("launchInterval", 0.0), 0.0) << "weapon " << id;
    EXPECT_GT(w.value("refreshInterval", 0.0), 0.0) << "weapon " << id;
    EXPECT_GE(w.value("bulletSpeed", -1.0), 0.0) << "weapon " << id;
    // The fallback here is 0.0, which passes, because a missing speed is already reported by the
    // line above with its fallback of -1.0.
    EXPECT_LE(w.value("bulletSpeed", 0.0), 40.0) << "weapon " << id << " too fast for the blocks";
    EXPECT_GE(w.value("maxNum", 0), 1) << "weapon " << id;
    const json pos = w.value("launchPos", json::array());
    // An ASSERT, so a list with too few or too many coordinates ends the test before its entries
    // are examined.
    ASSERT_EQ(pos.size(), 2u) << "weapon " << id;
    for (const json& p : pos) EXPECT_TRUE(p.is_string() && IsDecimal(p.get<std::string>())) << "weapon " << id;
    // Group 3 holds the weapons lent for a limited time. They need the countdown use type and also
    // a time above zero, as either one alone would not give them a running countdown.
    if (w.value("getType", -1) == 3) {
      EXPECT_EQ(w.value("useType", -1), 3) << "try-out weapon " << id << " must count its time down";
      EXPECT_GT(w.value("useTime", 0), 0) << "try-out weapon " << id;
    }
  }
}

TEST(Weapons, NamedPicturesAndSoundsExist) {
  for (const json& w : LoadRecords("Weapons", "weapons")) {
    const int id = w.value("id", -1);
    EXPECT_TRUE(ResourceExists(w.value("sprite", ""), ".png")) << "weapon " << id << " icon";
    EXPECT_TRUE(ResourceExists(w.value("launchButtleSound", ""), ".ogg")) << "weapon " << id;
    EXPECT_TRUE(ResourceExists(w.value("refreshButtleSound", ""), ".ogg")) << "weapon " << id;
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix; any other text gives npos. Unlike the pictures and sounds, the prefab names are not
    // looked up as files.
    EXPECT_EQ(w.value("prefab", "").rfind("Prefabs/", 0), 0u) << "weapon " << id;
    EXPECT_EQ(w.value("bulletUrl", "").rfind("Prefabs/", 0), 0u) << "weapon " << id;
  }
  EXPECT_TRUE(ResourceExists("SFX/ui_click", ".ogg"));
}

// ------------------------------------------------------------------ maps

TEST(Maps, StarterMapsAndEnoughPoolMaps) {
  std::set<int> ids;
  // Counts the maps of type 0. The minimum of 30 at the end leaves at least six maps to choose
  // from while 24 are sitting out.
  int group0 = 0;
  for (const json& m : LoadRecords("Maps", "maps")) {
    const int id = m.value("id", -1);
    EXPECT_TRUE(ids.insert(id).second) << "map id " << id << " used twice";
    if (m.value("mapType", -1) == 0) ++group0;
    EXPECT_GE(m.value("rowSum", 0), 1) << "map " << id;
    EXPECT_GE(m.value("colSum", 0), 1) << "map " << id;
    EXPECT_GE(m.value("bgType", -1), 0) << "map " << id;
    EXPECT_TRUE(ResourceExists(m.value("sprite", ""), ".png")) << "map " << id << " picture";
  }
  for (int id = 0; id <= 3; ++id) EXPECT_TRUE(ids.count(id)) << "map " << id << " is missing";
  // A chosen map sits out the next 24 draws: fewer than 25 pool maps could leave none to draw.
  EXPECT_GE(group0, 30);
}

// ------------------------------------------------------------------ achievements

TEST(Achievements, EveryKindTheGameCountsHasTiers) {
  // Kept by id so that an achievement which gives a weapon can be checked against the weapons that
  // exist.
  std::map<int, json> weapons;
  for (const json& w : LoadRecords("Weapons", "weapons")) weapons[w.value("id", -1)] = w;
  std::set<std::string> kinds, ids;
  for (const json& a : LoadRecords("Achieves", "achieves")) {
    const std::string name = std::to_string(a.value("id", -1));
    EXPECT_TRUE(ids.insert(name).second) << "achievement id " << name << " used twice";
    // Only the first achievement of a kind is ever fed: a second one would stay at 0 forever.
    EXPECT_TRUE(kinds.insert(a.value("type", "")).second) << "second achievement of kind " << a.value("type", "");
    const auto targets = Split(a.value("target", ""), '/');
    const auto rewards = Split(a.value("reward", ""), '/');
    const auto amounts = Split(a.value("rewardnum", ""), '/');
    // A missing or empty target gives no parts and stops here. The two size checks after it are
    // needed because one index walks all three lists.
    ASSERT_GE(targets.size(), 2u) << "achievement " << name;
    ASSERT_EQ(rewards.size(), targets.size()) << "achievement " << name;
    ASSERT_EQ(amounts.size(), targets.size()) << "achievement " << name;
    // Starting at 0 also forces the first target to be at least 1, so no tier is reached before
    // anything has been done.
    int last = 0;
    for (size_t t = 0; t < targets.size(); ++t) {
      ASSERT_TRUE(IsInteger(targets[t]) && IsInteger(rewards[t]) && IsInteger(amounts[t]))
          << "achievement " << name << " tier " << t;
      const int target = std::stoi(targets[t]), reward = std::stoi(rewards[t]), amount = std::stoi(amounts[t]);
      EXPECT_GT(target, last) << "achievement " << name << " tiers must rise";
      last = target;
      EXPECT_TRUE(reward >= 0 && reward <= 3) << "achievement " << name << " tier " << t;
      // The meaning of the amount depends on the reward kind. For kind 3 it is a weapon id, so 0
      // is a valid amount there; kinds 1 and 2 need a positive number. Kind 0 is a tier without a
      // reward, and its amount is not checked.
      if (reward == 3) {
        EXPECT_TRUE(weapons.count(amount)) << "achievement " << name << " gives unknown weapon " << amount;
      } else if (reward == 1 || reward == 2) {
        EXPECT_GT(amount, 0) << "achievement " << name << " tier " << t;
      }
    }
    const std::string badge = a.value("tagSprite", "");
    // A badge is optional, but one that is named must have its picture.
    if (!badge.empty()) {
      EXPECT_TRUE(ResourceExists(badge, ".png")) << "achievement " << name << " badge";
    }
  }
  for (const char* kind : {"level", "destroyBlock", "weaponSum", "openGift", "challengeWin", "challengeRelive"})
    EXPECT_TRUE(kinds.count(kind)) << "no achievement counts \"" << kind << "\"";
}

// ------------------------------------------------------------------ tutorial

TEST(NewbieGuide, StepsAreNumberedFromZeroAndNameRealScreens) {
  const json steps = LoadRecords("NewbieGuide", "newbieGuide");
  // Checks that step i stands at position i. An empty array is not reported here, since the format
  // test already fails on it.
  for (size_t i = 0; i < steps.size(); ++i) {
    const json& s = steps[i];
    EXPECT_EQ(s.value("step", -1), static_cast<int>(i));
    // The format test lets empty lists pass, so the lists that need entries are checked here. The
    // ASSERT on targetNames further down also protects the access to its first element.
    ASSERT_FALSE(s["uiIds"].empty()) << "step " << i;
    for (const json& ui : s["uiIds"]) EXPECT_TRUE(ui.get<int>() >= 0 && ui.get<int>() <= 17) << "step " << i;
    ASSERT_FALSE(s["targetNames"].empty()) << "step " << i;
    EXPECT_FALSE(s["targetNames"][0].get<std::string>().empty()) << "step " << i << " has nothing to tap";
    EXPECT_EQ(s["targetOffset"].size(), 2u) << "step " << i;
    EXPECT_EQ(s["targetScale"].size(), 2u) << "step " << i;
  }
}

// ------------------------------------------------------------------ languages

// Reads "key=value" lines the way the game does: the key ends at the first '='.
std::map<std::string, std::string> ReadLanguage(const std::string& lang) {
  std::map<std::string, std::string> texts;
  const std::string text = ReadText(kAssets / "Language" / (lang + ".txt"));
  for (const std::string& line : Split(text, '\n')) {
    // Lines without "=" are skipped, and a repeated key keeps its last value, as in the game. The
    // carriage return is left in the value on purpose: the game drops it, but the shipped files
    // should not contain any.
    const size_t eq = line.find('=');
    if (eq != std::string::npos) texts[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return texts;
}

// These are the file names without extension, so a new language has to be added here to be
// checked. English is compared with itself, which leaves just the checks on its values.
const std::vector<std::string> kLanguages = {"English", "Chinese", "TraditionalChinese", "Spain", "Portugal",
                                             "Russian", "Japanese"};

TEST(Languages, EveryFileHasEnglishsKeys) {
  const auto english = ReadLanguage("English");
  ASSERT_FALSE(english.empty());
  for (const std::string& lang : kLanguages) {
    const auto texts = ReadLanguage(lang);
    ASSERT_FALSE(texts.empty()) << lang << " is missing or empty";
    // Keys are collected first, so one failure message lists everything a translator has to add or
    // remove.
    std::vector<std::string> missing, extra;
    for (const auto& [key, _] : english)
      if (!texts.count(key)) missing.push_back(key);
    for (const auto& [key, value] : texts) {
      if (!english.count(key)) extra.push_back(key);
      // To the game an empty text looks the same as an unknown key, because GetTxt returns an
      // empty string for both.
      EXPECT_FALSE(value.empty()) << lang << ": " << key << " is empty";
      EXPECT_EQ(value.find('\r'), std::string::npos) << lang << ": " << key << " ends in a carriage return";
    }
    EXPECT_TRUE(missing.empty()) << lang << " lacks " << testing::PrintToString(missing);
    EXPECT_TRUE(extra.empty()) << lang << " has keys English lacks: " << testing::PrintToString(extra);
  }
}

TEST(Languages, KeysTheGameAsksForExist) {
  const auto english = ReadLanguage("English");
  // Begins with three fixed keys and then adds the ones the records name, so a text key changed in
  // a configuration file is checked without touching this test.
  std::vector<std::string> needed = {"txt_prompt_info_0", "txt_prompt_info_1", "txt_loading_info_0"};
  // An achievement without an info key adds an empty string, which is then reported as missing. A
  // tutorial step may do without a text, so its empty keys are skipped.
  for (const json& a : LoadRecords("Achieves", "achieves")) needed.push_back(a.value("info", ""));
  for (const json& s : LoadRecords("NewbieGuide", "newbieGuide"))
    if (!s.value("infoText", "").empty()) needed.push_back(s.value("infoText", ""));
  for (const std::string& key : needed) EXPECT_TRUE(english.count(key)) << "missing text " << key;
}

}  // namespace
