// The configuration service: the creation step, the shipped configuration and language files, broken
// files, lookups, map choice, achievements and the economy formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "config/economy.h"
#include "config/static_data.h"
#include "config/text_node.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/window/app_events.h"
#include "platform/window/screen.h"
#include "tests/config/config_test_util.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads straight from the source assets folder, so the comparison uses the raw file and not what
// the service made of it. A missing file gives an empty string, on which json::parse throws; the
// test then fails instead of comparing against nothing.
json ShippedJson(const std::string& file) {
  std::ifstream in(fs::path(PIXELSHOT_SOURCE_ASSETS) / "Config" / file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str());
}

// Every field of every shipped record is mapped both ways: a field the record does not know would be
// dropped silently by the reader, a field the file lacks keeps a default the designer never chose.
template <class Record>
void ExpectRecordsMatchFile(const std::vector<Record>& records, const json& raw, const char* what) {
  // Later code indexes raw[i] by record position, so the counts must agree first. A failing ASSERT
  // leaves only this helper: the calling test goes on to the next table, and one run can report
  // several files.
  ASSERT_EQ(records.size(), raw.size()) << what;
  for (size_t i = 0; i < records.size(); ++i) {
    // The comparison is only as complete as ToJson. A field that is read but not written back
    // shows up here as not read, so a new record field has to be added in both directions.
    json mapped = records[i].ToJson();
    for (auto& [key, value] : raw[i].items()) {
      ASSERT_TRUE(mapped.contains(key)) << what << " record " << i << ": field \"" << key << "\" is not read";
      // The JSON library compares whole and fractional numbers by value, so a 3 in the file equals
      // a field written back as 3.0. The key check before it matters because operator[] on a
      // non-const object would insert a null for a missing key.
      EXPECT_EQ(mapped[key], value) << what << " record " << i << " field " << key;
    }
    for (auto& [key, value] : mapped.items())
      EXPECT_TRUE(raw[i].contains(key)) << what << " record " << i << ": the file lacks \"" << key << "\"";
  }
}

class ConfigShipped : public cfgtest::CleanState {};

TEST_F(ConfigShipped, EveryFileReadsWithEveryField) {
  std::string error;
  ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
  ExpectRecordsMatchFile(ConfigTables::levelConfig.levels, ShippedJson("Levels.json")["levels"], "Levels");
  ExpectRecordsMatchFile(ConfigTables::weaponConfig.weapons, ShippedJson("Weapons.json")["weapons"], "Weapons");
  ExpectRecordsMatchFile(ConfigTables::achieveConfig.achieves, ShippedJson("Achieves.json")["achieves"], "Achieves");
  ExpectRecordsMatchFile(ConfigTables::newbieConfig.newbieGuide, ShippedJson("NewbieGuide.json")["newbieGuide"],
                         "NewbieGuide");
  // A map whose picture cannot be read is left out of the table without failing the read, as
  // AnUnreadableMapPictureLeavesOnlyThatMapOut shows. Equal counts here therefore also prove that
  // each shipped map picture was readable.
  ExpectRecordsMatchFile(ConfigTables::mapConfig.maps, ShippedJson("Maps.json")["maps"], "Maps (every picture reads)");
}

TEST_F(ConfigShipped, TablesAndLookupsOverTheShippedFiles) {
  std::string error;
  ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;

  // Weapon groups in order of first appearance, each list in file order, every weapon listed once.
  std::vector<int> firstSeen;
  size_t listed = 0;
  for (const auto& w : ConfigTables::weaponConfig.weapons)
    if (std::find(firstSeen.begin(), firstSeen.end(), w.getType) == firstSeen.end()) firstSeen.push_back(w.getType);
  EXPECT_EQ(ConfigTables::weaponKeyList, firstSeen);
  for (auto& [group, list] : ConfigTables::weaponDic) {
    listed += list.size();
    // Starts again at -1 for each group, so index 0 of the weapon table is accepted as the first
    // entry.
    int last = -1;
    for (const auto& w : list) {
      EXPECT_EQ(w.getType, group);
      // Subtracting the start of the table turns the looked-up pointer into a file position. This
      // holds only while GetWeaponData returns the address of an element inside
      // weaponConfig.weapons; a pointer to a copy would make the subtraction meaningless.
      int at = static_cast<int>(&*ConfigTables::GetWeaponData(w.id) - ConfigTables::weaponConfig.weapons.data());
      EXPECT_GT(at, last) << "file order";
      last = at;
    }
  }
  // Together with the checks in the loop this proves that each weapon is listed exactly once:
  // strictly rising positions rule out repeats inside a list, the getType check rules out a weapon
  // in two lists, and the equal total rules out one left out.
  EXPECT_EQ(listed, ConfigTables::weaponConfig.weapons.size());
  ASSERT_TRUE(ConfigTables::mapDic.count(0));
  EXPECT_GE(ConfigTables::mapDic[0].size(), 25u) << "the cool-down needs 25 maps of group 0";

  // Lookups.
  const auto& levels = ConfigTables::levelConfig.levels;
  ASSERT_NE(ConfigTables::GetLevelData(1, 10000), nullptr);
  EXPECT_EQ(ConfigTables::GetLevelData(1, 10000), &levels.back()) << "beyond the table: the last level";
  // The last valid number equals the table size because levels count from 1. Only numbers above
  // the table are clamped to the last level; below it, level 0 gives null, so callers have to stay
  // at 1 or higher.
  EXPECT_EQ(ConfigTables::GetLevelData(1, static_cast<int>(levels.size())), &levels.back());
  EXPECT_EQ(ConfigTables::GetLevelData(2, 3)->level, 3) << "the mode does not matter";
  EXPECT_EQ(ConfigTables::GetLevelData(1, 0), nullptr);
  for (int id = 0; id <= 4; ++id) EXPECT_NE(ConfigTables::GetWeaponData(id), nullptr) << "weapon " << id;
  for (int id = 0; id <= 3; ++id) EXPECT_NE(ConfigTables::GetMapData(id), nullptr) << "map " << id;
  EXPECT_EQ(ConfigTables::GetWeaponData(-7), nullptr);
  EXPECT_EQ(ConfigTables::GetMapData(100000), nullptr);
  EXPECT_NE(ConfigTables::GetNewbieGuideData(0), nullptr);
  EXPECT_EQ(ConfigTables::GetNewbieGuideData(999), nullptr);
}

// Constructing the scene runs the whole creation step, so everything up to the first Frames call
// checks what exists before any frame has run. The tables, the screen size, the first-start
// settings and the texts must be ready by then.
TEST_F(ConfigShipped, CreationStepOnAFreshInstall) {
  cfgtest::ConfigScene s;
  ASSERT_FALSE(eng::Startup::Failed()) << eng::Startup::Message();
  EXPECT_TRUE(GameConfig::IsLoadedDone());
  EXPECT_EQ(GameConfig::Instance, s.config);
  // The screen in world units: half-height 8 on the 9:16 reference screen.
  EXPECT_FLOAT_EQ(GameConfig::ScreenHeight, 8.f);
  // The width follows from the half-height and the screen shape: 8 * 9 / 16 = 4.5. Both values are
  // half extents, measured from the middle of the screen.
  EXPECT_FLOAT_EQ(GameConfig::ScreenWidth, 4.5f);
  EXPECT_FLOAT_EQ(CameraPort::Current().OrthographicSize(), StaticData::cameraSize_Init);
  // First start.
  EXPECT_EQ(eng::Prefs::GetInt("lang", -1), 0);
  // The default of -1 tells a stored value from an absent key, so these checks also prove that the
  // first start really wrote its settings.
  EXPECT_EQ(eng::Prefs::GetInt("IsNewPayer", -1), 1);
  EXPECT_EQ(eng::Prefs::GetInt("FirstLoginGame", -1), 1);
  EXPECT_TRUE(GameConfig::isNewPlayer);
  // Every language key of the shipped English file is there.
  EXPECT_FALSE(Texts::GetTxt("txt_main_start").empty());
  EXPECT_EQ(Texts::GetTxt("no such key"), "");
  // The day rolls over on the first frame, not before.
  EXPECT_TRUE(UserData::IsPassDay());
  s.Frames(1);
  EXPECT_FALSE(UserData::IsPassDay());
  EXPECT_EQ(UserData::GetEveryDay_LoginGameNum(), 1);
}

// The measured size is the world position of the screen's upper right corner, so the camera's own
// position is part of it. With half extents of 4.5 and 8, a camera at (1, 0.5) gives 5.5 and 8.5.
// In the last row the service's camera at (2, 2) gives 6.5 and 10, while the tagged one at (3, 3)
// would have given 7.5 and 11, which shows which of them was used.
TEST_F(ConfigShipped, TheScreenIsMeasuredThroughTheGameCamera) {
  eng::Screen::SetDrawableSize(540, 960);
  struct Case {
    const char* what;
    eng::Vec3 mainAt;  // the camera tagged "MainCamera"
    bool setInScene;   // a second camera set as the service's MainCamera
    float width, height;
  };
  const std::vector<Case> cases = {
      {"the main camera at the origin", {0, 0, -10}, false, 4.5f, 8.f},
      {"the main camera moved right and up", {1, 0.5f, -10}, false, 5.5f, 8.5f},
      {"the service's own camera wins", {3, 3, -10}, true, 6.5f, 10.f},
  };
  for (const auto& c : cases) {
    Reset();
    eng::Scene scene;
    auto* camObj = eng::GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition(c.mainAt);
    auto* cam = camObj->AddComponent<eng::Camera>();
    eng::Camera* other = nullptr;
    if (c.setInScene) {
      auto* o = eng::GameObject::Create("Game Camera");
      o->transform().SetPosition({2, 2, -10});
      other = o->AddComponent<eng::Camera>();
    }
    auto* obj = eng::GameObject::Create("ZK_Config");
    // The object is switched off while it is put together, because activating it runs the creation
    // step. MainCamera has to be set before that; set afterwards, it would come too late for the
    // measurement.
    obj->SetActive(false);
    auto* config = obj->AddComponent<GameConfig>();
    // Null in the first two rows, which makes the service fall back to the camera tagged
    // "MainCamera".
    config->MainCamera = other;
    obj->SetActive(true);
    ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
    EXPECT_FLOAT_EQ(GameConfig::ScreenWidth, c.width) << c.what;
    EXPECT_FLOAT_EQ(GameConfig::ScreenHeight, c.height) << c.what;
    eng::Camera* used = other ? other : cam;
    EXPECT_FLOAT_EQ(used->orthographicSize, StaticData::cameraSize_Init) << c.what;
  }
}

// The new-player flag is worked out during the creation step from stored values, so these are
// written before each scene is built. Level 6 ends the new-player state and level 5 is still
// inside it, which pins the limit between the two.
TEST_F(ConfigShipped, ANewPlayerPastLevelFiveIsNoLongerNew) {
  UserData::SetFirstLoginGame();
  UserData::SetIsNewPayer(1);
  UserData::SetRecentLevel(6);
  cfgtest::ConfigScene s;
  EXPECT_FALSE(GameConfig::isNewPlayer);
  UserData::SetRecentLevel(5);
  // A second creation step is what brings the flag up to date; storing level 5 alone does not
  // change it.
  cfgtest::ConfigScene again;
  EXPECT_TRUE(GameConfig::isNewPlayer);
}

TEST_F(ConfigShipped, EveryShippedLanguageLoads) {
  cfgtest::ConfigScene s;
  ASSERT_TRUE(GameConfig::IsLoadedDone());
  for (int lang = 0; lang < Texts::kLangCount; ++lang) {
    // A fresh capture for each language keeps a refusal logged for one from being counted against
    // the next.
    eng::LogCapture log;
    // SetLang returns nothing, and a refused switch keeps the old texts, so a non-empty text alone
    // would not prove that the file loaded. The stored language and the absence of the refusal
    // message are what show the switch took place.
    Texts::SetLang(lang);
    EXPECT_EQ(UserData::GetLang(), lang) << Texts::LangName(lang);
    EXPECT_FALSE(log.Contains("language not changed")) << Texts::LangName(lang);
    EXPECT_FALSE(Texts::GetTxt("txt_main_start").empty()) << Texts::LangName(lang);
  }
}

// ----------------------------------------------------------------------------- broken files

class ConfigBroken : public cfgtest::CleanState {};

// Each row damages a working asset folder in one place and lists fragments the start-up message
// must contain, such as the file, the line and the path of the field. The fragments are searched
// one by one, so the wording between them may change freely.
TEST_F(ConfigBroken, ABrokenFileStopsStartUpWithItsPlaceAndLeavesTheGameInert) {
  struct Case {
    const char* what;
    std::function<void(cfgtest::TempAssets&)> breakIt;
    std::vector<std::string> message;
  };
  const std::vector<Case> cases = {
      {"malformed JSON",
       [](auto& a) { a.Write("Config/Levels.json", "{\"levels\": [\n  {\"level\": 1},\n  {\"level\": 2,}\n]}"); },
       {"Levels.json", "line 3", "syntax error"}},
      {"a text where an integer belongs",
       [](auto& a) { a.Write("Config/Weapons.json", "{\"weapons\": [\n{\"id\": 0,\n \"weaponType\": \"3\"}]}"); },
       {"Weapons.json", "line 3", "/weapons/0/weaponType", "expected an integer"}},
      {"a fraction where an integer belongs",
       [](auto& a) { a.Write("Config/Maps.json", "{\"maps\": [{\"id\": 0, \"rowSum\": 1.5}]}"); },
       {"Maps.json", "/maps/0/rowSum"}},
      {"a missing file", [](auto& a) { a.Remove("Config/Achieves.json"); }, {"Config/Achieves", "file not found"}},
      {"a missing tutorial file",
       [](auto& a) { a.Remove("Config/NewbieGuide.json"); },
       {"Config/NewbieGuide", "file not found"}},
      {"an empty level list",
       [](auto& a) { a.Write("Config/Levels.json", "{\"levels\": []}"); },
       {"Levels.json", "/levels", "no records"}},
      {"the wrong member name",
       [](auto& a) { a.Write("Config/Weapons.json", "{\"weapon\": [{\"id\": 0}]}"); },
       {"Weapons.json", "/weapons", "no records"}},
      {"a weapon kind outside the enumeration",
       [](auto& a) {
         a.Write("Config/Weapons.json",
                 "{\"weapons\": [\n{\"id\": 0, \"launchPos\": [\"0\", \"0\"]},\n"
                 "{\"id\": 1, \"weaponType\": 17, \"launchPos\": [\"0\", \"0\"]}]}");
       },
       {"Weapons.json", "line 3", "/weapons/1/weaponType", "17 is not a weapon kind"}},
      {"a launch point that is no number",
       [](auto& a) { a.Write("Config/Weapons.json", "{\"weapons\": [{\"id\": 0, \"launchPos\": [\"0\", \"up\"]}]}"); },
       {"Weapons.json", "/weapons/0/launchPos"}},
      {"tier lists of different lengths",
       [](auto& a) {
         // Two targets and two amounts face a single reward, so the odd list out is "reward" and
         // the message must name that one.
         a.Write("Config/Achieves.json",
                 "{\"achieves\": [{\"id\": 0, \"type\": \"level\", \"target\": \"1/2\", \"reward\": \"1\", "
                 "\"rewardnum\": \"5/5\"}]}");
       },
       {"Achieves.json", "/achieves/0/reward", "as many tiers"}},
      {"a tier that is no number",
       [](auto& a) {
         // All three lists have two tiers here, so the length rule is met and only the "x" can
         // cause the failure.
         a.Write("Config/Achieves.json",
                 "{\"achieves\": [{\"id\": 0, \"target\": \"1/x\", \"reward\": \"1/1\", \"rewardnum\": \"5/5\"}]}");
       },
       {"Achieves.json", "/achieves/0/target", "whole numbers"}},
      {"a gold value that is no number",
       [](auto& a) { a.Write("Config/Levels.json", "{\"levels\": [{\"level\": 1, \"fallGoldValue\": \"ten\"}]}"); },
       {"Levels.json", "/levels/0/fallGoldValue"}},
      {"the English file missing",
       [](auto& a) { a.Remove("Language/English.txt"); },
       {"Language/English", "file not found"}},
      {"a language file that is not text",
       [](auto& a) { a.Write("Language/English.txt", "a=1\nb=\xff\xfe\n"); },
       {"English.txt", "line 2", "not UTF-8"}},
      {"a language file without a single key",
       [](auto& a) { a.Write("Language/English.txt", "just words\n"); },
       {"English.txt", "no key=value line"}},
      {"the stored language's file missing",
       [](auto& a) {
         // These settings are stored inside the row because Reset runs before breakIt. Language 3
         // is read from Spain.txt, so start-up fails even though the English file is intact.
         UserData::SetFirstLoginGame();
         UserData::SetLang(3);
         a.Remove("Language/Spain.txt");
       },
       {"Language/Spain", "file not found"}},
  };
  for (const auto& c : cases) {
    // The order counts: Reset first, then a new folder, then the damage, and the scene last,
    // because its constructor already reads the files. The row's own stored settings would not
    // survive a later Reset.
    Reset();
    cfgtest::TempAssets assets;
    c.breakIt(assets);
    // Declared outside the assertion so that the scene outlives that statement and can still run
    // frames below. It is also destroyed before the asset folder, which was declared earlier.
    std::unique_ptr<cfgtest::ConfigScene> s;
    ASSERT_NO_FATAL_FAILURE(s = std::make_unique<cfgtest::ConfigScene>()) << c.what;
    ASSERT_TRUE(eng::Startup::Failed()) << c.what;
    for (const auto& part : c.message)
      EXPECT_NE(eng::Startup::Message().find(part), std::string::npos)
          << c.what << ": \"" << part << "\" not in: " << eng::Startup::Message();
    EXPECT_FALSE(GameConfig::IsLoadedDone()) << c.what;
    // The tables must be empty whichever file was at fault. In the language rows all five
    // configuration files are good, and still nothing of them may remain after the failure.
    EXPECT_TRUE(ConfigTables::levelConfig.levels.empty() && ConfigTables::weaponDic.empty()) << c.what << ": inert";
    // Frames go on without the service doing anything: no day rollover, no crash.
    s->Frames(3);
    // On a working start the first frame clears this flag, as CreationStepOnAFreshInstall shows.
    // That it is still set after three frames is the proof that the service stood still.
    EXPECT_TRUE(UserData::IsPassDay()) << c.what;
  }
}

// An unreadable picture is treated more mildly than a broken file: start-up succeeds, one message
// is logged and only that map is dropped. The ids 0, 5, 2 are out of numeric order on purpose, so
// that the end of the test shows file order and not sorting.
TEST_F(ConfigBroken, AnUnreadableMapPictureLeavesOnlyThatMapOut) {
  auto files = cfgtest::BaseFiles();
  files["Config/Maps.json"] =
      R"({"maps": [{"id": 0, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"},
                   {"id": 5, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/gone"},
                   {"id": 2, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"}]})";
  cfgtest::TempAssets assets(files);
  eng::LogCapture log;
  cfgtest::ConfigScene s;
  ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
  EXPECT_EQ(log.Count("left out"), 1);
  EXPECT_TRUE(log.Contains("map 5 left out: its picture \"Maps/gone\""));
  EXPECT_EQ(ConfigTables::GetMapData(5), nullptr);
  // Stops the test before index 1 is read from a list that is too short.
  ASSERT_EQ(ConfigTables::mapDic[0].size(), 2u);
  EXPECT_EQ(ConfigTables::mapDic[0][1].id, 2);
}

// ------------------------------------------------------------------------------------ languages

class ConfigLanguage : public cfgtest::CleanState {
 protected:
  // The base class prepares the clean state before the folder is put in place, and TearDown undoes
  // the two in reverse order. A new fixture on top of this one has to keep that nesting.
  void SetUp() override {
    CleanState::SetUp();
    assets_ = std::make_unique<cfgtest::TempAssets>();
  }
  void TearDown() override {
    assets_.reset();
    CleanState::TearDown();
  }
  // Held by pointer because a plain member would be built with the fixture object, before SetUp,
  // and destroyed only after TearDown.
  std::unique_ptr<cfgtest::TempAssets> assets_;
};

TEST_F(ConfigLanguage, LinesAndValues) {
  // The first three bytes are the UTF-8 byte order mark. If they stayed in the first key, the
  // lookup of "txt_a" would still succeed through the later line, so it is the key count at the
  // end that notices it.
  assets_->Write("Language/English.txt",
                 "\xEF\xBB\xBFtxt_a=first\n"
                 "a line without an equals sign\n"
                 "txt_b=with = inside\r\n"
                 "=no key\n"
                 "txt_a=second\n"
                 "txt_c=\n"
                 "txt_d=last line without a line feed");
  cfgtest::ConfigScene s;
  ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
  EXPECT_EQ(Texts::GetTxt("txt_a"), "second") << "a later line replaces an earlier one";
  EXPECT_EQ(Texts::GetTxt("txt_b"), "with = inside") << "split at the first \"=\", line end dropped";
  EXPECT_EQ(Texts::GetTxt("txt_c"), "");
  EXPECT_EQ(Texts::GetTxt("txt_d"), "last line without a line feed");
  EXPECT_EQ(Texts::GetTxt("a line without an equals sign"), "");
  // GetTxt gives an empty string both for an empty value and for an unknown key, so only the count
  // tells them apart. The four keys are txt_a to txt_d: the repeated line adds none, and neither
  // the line without "=" nor the one with an empty key is stored.
  EXPECT_EQ(Texts::langtxt.size(), 4u);
}

TEST_F(ConfigLanguage, SwitchingKeepsTextsTheNewFileLacksAndRefreshesTheNodes) {
  TextNode* title = nullptr;
  TextNode* hidden = nullptr;
  // The nodes are made in the callback so that they are already in the scene when the service
  // collects its text nodes. The object's name serves as the text key.
  cfgtest::ConfigScene s([&](eng::GameObject* root) {
    auto* panel = eng::GameObject::Create("Panel", root);
    title = eng::GameObject::Create("txt_title", panel)->AddComponent<TextNode>();
    auto* off = eng::GameObject::Create("txt_two", panel);
    // Switched off before the component is added, so this node has never been enabled and can get
    // its text only from the service's own list.
    off->SetActive(false);
    hidden = off->AddComponent<TextNode>();
  });
  ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
  EXPECT_EQ(Texts::textnodes.size(), 2u) << "inactive nodes are collected too";
  EXPECT_EQ(title->text, "Pixel Shot");
  EXPECT_EQ(hidden->text, "Line one\nline two") << "a hyphen shows as a line break";

  Texts::SetLang(Lang::Spain);
  EXPECT_EQ(UserData::GetLang(), 3);
  EXPECT_EQ(title->text, "Disparo");
  EXPECT_EQ(hidden->text, "Uno\ndos");
  EXPECT_EQ(Texts::GetTxt("txt_only_en"), "English only") << "kept from the previous language";

  // A language the game lacks, or one whose file is gone, changes nothing.
  eng::LogCapture log;
  // Three different reasons for a refusal follow: a number outside the enumeration, a language
  // without a file, and a file that has since been removed. Each logs one message, which makes the
  // count of 3 below, and the stored language stays at 3 throughout.
  Texts::SetLang(9);
  Texts::SetLang(Lang::Japanese);  // no file in this folder
  assets_->Remove("Language/English.txt");
  Texts::SetLang(Lang::English);
  EXPECT_EQ(UserData::GetLang(), 3);
  EXPECT_EQ(title->text, "Disparo");
  EXPECT_EQ(log.Count("language not changed"), 3);
  EXPECT_TRUE(Texts::LoadLang());
  assets_->Remove("Language/Spain.txt");
  EXPECT_FALSE(Texts::LoadLang()) << "the stored language's file is gone";
  EXPECT_EQ(Texts::GetTxt("txt_title"), "Disparo") << "a failed load keeps the texts";
}

// English is loaded first and the stored language on top of it, which is why a key missing from
// the translation still has a text. Loading them the other way round would replace each translated
// text with the English one.
TEST_F(ConfigLanguage, TheStoredLanguageLoadsOverEnglishAtStart) {
  UserData::SetFirstLoginGame();
  UserData::SetLang(3);
  cfgtest::ConfigScene s;
  ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
  EXPECT_EQ(Texts::GetTxt("txt_title"), "Disparo");
  EXPECT_EQ(Texts::GetTxt("txt_only_en"), "English only") << "a key the translation lacks shows in English";

  // A stored language outside the enumeration falls back to English.
  UserData::SetLang(42);
  eng::LogCapture log;
  // The second start begins with Spanish texts in memory, so getting "Pixel Shot" back proves that
  // English was really loaded again. The unusable number is also replaced in storage by 0.
  cfgtest::ConfigScene again;
  ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
  EXPECT_TRUE(log.Contains("stored language 42"));
  EXPECT_EQ(UserData::GetLang(), 0);
  EXPECT_EQ(Texts::GetTxt("txt_title"), "Pixel Shot");
}

TEST_F(ConfigLanguage, TextNode2ShowsItsTextEachTimeItIsEnabled) {
  cfgtest::ConfigScene s;
  std::vector<std::pair<std::string, std::string>> written;
  // The writer captures a local vector by reference and stays installed beyond this statement. It
  // has to be removed at the end of the test, or a later text change would write into a vector
  // that no longer exists.
  TextNode::SetWriter([&](eng::GameObject* o, const std::string& t) {
    written.emplace_back(o->name(), t);
    return true;
  });
  auto* obj = eng::GameObject::Create("txt_two");
  obj->SetActive(false);
  auto* node = obj->AddComponent<TextNodeOnEnable>();
  obj->SetActive(true);
  EXPECT_EQ(node->text, "Line one\nline two");
  // The switch alone writes nothing to this node, which was created after the service collected
  // its list: only two writes are expected in all. The new text arrives when the object is next
  // enabled.
  Texts::SetLang(3);
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(node->text, "Uno\ndos");
  EXPECT_EQ(written, (std::vector<std::pair<std::string, std::string>>{{"txt_two", "Line one\nline two"},
                                                                       {"txt_two", "Uno\ndos"}}));
  TextNode::SetWriter(nullptr);
}

// ------------------------------------------------------------------------ lookups and rules

class ConfigRules : public cfgtest::TablesState {
 protected:
  // A group-0 pool of `n` maps, ids 100 and up.
  static void MapPool(int n) {
    // Replaces the whole group, so the pool size is exactly n. The ids start at 100 to keep them
    // apart from the start maps 0 to 3, and the other fields keep their defaults.
    ConfigTables::mapDic[0].clear();
    for (int i = 0; i < n; ++i) {
      MapData m;
      m.id = 100 + i;
      ConfigTables::mapDic[0].push_back(m);
    }
  }
};

TEST_F(ConfigRules, FirstFourLevelsUseTheStartMapsAndTouchNoCoolDown) {
  for (int level = 1; level <= 4; ++level) {
    UserData::SetRecentLevel(level);
    // Levels 1 to 4 map to the ids 0 to 3 without a draw, and no cool-down entry may be stored for
    // them.
    EXPECT_EQ(ConfigTables::GetRecentMapID(0), level - 1);
  }
  for (int id = 0; id < 10; ++id) EXPECT_FALSE(eng::Prefs::HasKey("CurMapIDOdds_" + std::to_string(id)));
}

// With 30 maps and 24 of them cooling down, six remain to draw from each time. A map drawn at draw
// 10 can return at draw 35 at the earliest, a gap of 25.
TEST_F(ConfigRules, AChosenMapComesBackNoEarlierThan25DrawsLater) {
  MapPool(30);
  UserData::SetRecentLevel(5);
  std::map<int, int> lastSeen, count;
  int minGap = 1 << 30;
  const int draws = 3000;
  for (int draw = 0; draw < draws; ++draw) {
    int id = ConfigTables::GetRecentMapID(0);
    ASSERT_GE(id, 100);
    ASSERT_LT(id, 130);
    if (lastSeen.count(id)) minGap = std::min(minGap, draw - lastSeen[id]);
    lastSeen[id] = draw;
    ++count[id];
    UserData::SetRecentMap(id);  // what the level builder does with its choice
  }
  // Checked for equality and not as a lower bound, so a cool-down that lasts longer than intended
  // fails as well. With six candidates per draw, 3000 draws leave ample room for the shortest gap
  // to occur.
  EXPECT_EQ(minGap, 25);
  EXPECT_EQ(count.size(), 30u) << "every map of the pool comes up";
  // An even spread would be 3000 / 30 = 100 draws for each map. The limit is a third of that, 33,
  // which tolerates chance but catches a map that is strongly disfavoured.
  for (auto& [id, n] : count) EXPECT_GT(n, draws / 30 / 3) << "map " << id << " drawn " << n << " times";
}

TEST_F(ConfigRules, APoolSmallerThanTheCoolDownStillGivesAMap) {
  MapPool(3);
  UserData::SetRecentLevel(8);
  std::set<int> seen;
  for (int draw = 0; draw < 60; ++draw) {  // from the fourth draw on every map is cooling down
    int id = ConfigTables::GetRecentMapID(0);
    ASSERT_GE(id, 100);
    ASSERT_LT(id, 103);
    seen.insert(id);
    UserData::SetRecentMap(id);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(ConfigTables::GetRecentMapID(7), -1) << "a group without maps";
}

TEST_F(ConfigRules, WeaponOwnership) {
  // Fixture: weapons 0 (owned from the start) and 3 in group 0, 1 in group 1, 2 in group 3.
  EXPECT_EQ(ConfigTables::weaponKeyList, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(ConfigTables::GetHasWeaponSum(), 1);
  EXPECT_FALSE(ConfigTables::IsHasAllWeapon(0));
  // Weapon 3 is the only one of group 0 not owned at the start, so adding it completes that group
  // and raises the total from 1 to 2.
  UserData::AddWeapon(3, 1);
  EXPECT_TRUE(ConfigTables::IsHasAllWeapon(0));
  EXPECT_FALSE(ConfigTables::IsHasAllWeapon(1));
  EXPECT_TRUE(ConfigTables::IsHasAllWeapon(2)) << "a group with no weapons has nothing left to own";
  EXPECT_EQ(ConfigTables::GetHasWeaponSum(), 2);
}

TEST_F(ConfigRules, AchievementsFeedTheFirstOfTheirKindAndAnnounceOneTierAtATime) {
  struct Shown {
    int id, tier, progress, target;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  AchievementLinks::Get().OpenAchievePrompt = [&](const AchieveData& d, int tier, int progress, int target) {
    shown.push_back({d.id, tier, progress, target});
  };
  // "level" feeds achievement 1 only, never the second "level" achievement (2).
  Achievements::AddProgress("level", 1);
  EXPECT_EQ(UserData::GetAchieveProgress(1), 1);
  EXPECT_EQ(UserData::GetAchieveProgress(2), 0);
  EXPECT_TRUE(shown.empty()) << "tier 0 of achievement 1 has no reward";
  // Progress goes from 1 to 5, which passes the targets 3 and 5 of tiers 1 and 2 at once. Only the
  // lower tier is announced; the higher one waits for the next submission, and adding 0 is enough
  // to trigger it.
  Achievements::AddProgress("level", 4);  // 5: tiers 1 and 2 both reached, one announced per submission
  EXPECT_EQ(shown, (std::vector<Shown>{{1, 1, 5, 3}}));
  Achievements::AddProgress("level", 0);
  EXPECT_EQ(shown.back(), (Shown{1, 2, 5, 5}));
  Achievements::AddProgress("level", 0);
  EXPECT_EQ(shown.size(), 2u) << "each tier once";
  EXPECT_FALSE(UserData::IsPromptAchieve(1, 0));
  EXPECT_TRUE(UserData::IsPromptAchieve(1, 1));

  // SetProgress sets instead of adding.
  Achievements::SetProgress("weaponSum", 3);
  Achievements::SetProgress("weaponSum", 2);
  EXPECT_EQ(UserData::GetAchieveProgress(0), 2);
  Achievements::AddProgress("nothing feeds this", 5);

  // Without the screens a tier still counts as announced.
  AchievementLinks::Get() = AchievementLinks{};
  // The links were just replaced by empty ones, so no prompt can open, yet the tier is marked all
  // the same. This also drops the callback that refers to the local list.
  Achievements::SetProgress("weaponSum", 4);
  EXPECT_TRUE(UserData::IsPromptAchieve(0, 1));
}

TEST_F(ConfigRules, RewardReadyTest) {
  EXPECT_FALSE(Achievements::AnyRewardToClaim());
  // The progress of 10 stays in place for the rest of the test, so the final check also shows that
  // this achievement is still ignored.
  UserData::SetAchieveProgress(3, 10);  // daily 2: never counts
  EXPECT_FALSE(Achievements::AnyRewardToClaim());
  UserData::SetAchieveProgress(1, 2);  // only tier 0 reached, and it has no reward
  EXPECT_FALSE(Achievements::AnyRewardToClaim());
  // 3 is the target of tier 1, the first tier of achievement 1 that carries a reward. Marking that
  // tier as drawn below leaves nothing to claim, since tier 2 needs 5.
  UserData::SetAchieveProgress(1, 3);
  EXPECT_TRUE(Achievements::AnyRewardToClaim());
  UserData::SetAchieveIsDraw(1, 1, 1);
  EXPECT_FALSE(Achievements::AnyRewardToClaim());
}

TEST_F(ConfigRules, EconomyFormulas) {
  EXPECT_EQ(Economy::GetGoldLottoPrice(), "5000");
  // Three draws raise the price by 6000, from 5000 to 11000, which is 2000 for each draw already
  // made. The formulas return text, so the expected values are strings.
  UserData::AddGoldLottoNum(3);
  EXPECT_EQ(Economy::GetGoldLottoPrice(), "11000");
  EXPECT_EQ(Economy::GetAddGoldNum(), "2000");
  EXPECT_EQ(Economy::GetChallengeGold(37), "37");
  std::set<int> lotto, gift;
  // Each set has eight possible values, so 400 rounds make a missing one practically impossible if
  // they are about equally likely. Comparing whole sets checks the step of 10 and both ends at
  // once: 200 is never a lottery prize and 280 never a gift.
  for (int i = 0; i < 400; ++i) {
    lotto.insert(Economy::GetLottoGold());
    gift.insert(Economy::GetOpenGiftGold());
  }
  EXPECT_EQ(lotto, (std::set<int>{120, 130, 140, 150, 160, 170, 180, 190}));
  EXPECT_EQ(gift, (std::set<int>{200, 210, 220, 230, 240, 250, 260, 270}));
}

TEST_F(ConfigRules, DayRolloverOnResume) {
  cfgtest::ConfigScene s;
  // Uses up the first day change, so that the sign-in flag set next is not cleared by it. The flag
  // then serves as the sign of a day change: it is gone as soon as one has happened.
  s.Frames(1);
  UserData::SetIsSign(1);
  s.config->OnApplicationPause(true);
  s.config->OnApplicationResumed();
  EXPECT_TRUE(UserData::IsSign()) << "same day: nothing";
  eng::WallClock::Set(2024, 3, 11, 8, 0, 0);
  eng::WallClock::SetFrozen(true);
  s.config->OnApplicationPause(true);
  EXPECT_TRUE(UserData::IsSign()) << "pausing does nothing";
  // Pausing with false is the return to the game, and only this direction compares the date.
  s.config->OnApplicationPause(false);
  EXPECT_FALSE(UserData::IsSign());
  EXPECT_EQ(UserData::GetToday(), "2024-03-11");

  // The window's "resumed" event reaches the service.
  UserData::SetIsSign(1);
  eng::WallClock::Set(2024, 3, 12, 8, 0, 0);
  eng::WallClock::SetFrozen(true);
  // Sent through the event hub and not by calling the service, so this fails if the service no
  // longer listens. The scene has to be alive at this point.
  eng::AppEvents::NotifyResumed();
  EXPECT_FALSE(UserData::IsSign());
  EXPECT_EQ(UserData::GetToday(), "2024-03-12");
}

TEST(ConfigStageCache, ResetLeavesTimeAlone) {
  StageCache c;
  c.modeid = 2;
  c.stageid = 40;
  c.star = c.grades = c.blocks = c.fallNums = 9;
  c.gold = "120";
  c.time = 3.5f;
  // The two ids return to 1, the counters to 0 and the gold to the text "0", while the time is
  // deliberately kept.
  c.reset();
  EXPECT_EQ(c.modeid, 1);
  EXPECT_EQ(c.stageid, 1);
  EXPECT_EQ(c.star + c.grades + c.blocks + c.fallNums, 0);
  EXPECT_EQ(c.gold, "0");
  EXPECT_EQ(c.time, 3.5f);
}

TEST(ConfigStaticData, RateUrlIsASettingNotALiteral) {
  ::setenv("PIXELSHOT_RATE_URL", "https://example.invalid/store", 1);
  EXPECT_EQ(StaticData::ReadRateUrlSetting(), "https://example.invalid/store");
  ::unsetenv("PIXELSHOT_RATE_URL");
#ifndef PIXELSHOT_RATE_URL
  // Compiled only when the build sets no address of its own, because that is when an unset
  // environment variable must give an empty string. The variable is removed above, so it does not
  // carry over into other tests either.
  EXPECT_EQ(StaticData::ReadRateUrlSetting(), "");
#endif
}

}  // namespace
