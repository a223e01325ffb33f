// Damaged files the game reads: configuration, language texts, pictures and sounds. A broken
// configuration or language file is refused with one line naming the file (and where it broke) and
// leaves nothing half-read behind; a picture or sound that cannot be read leaves its feature inert.
// Nothing crashes. Also the regression inputs of the fuzzers' findings (fuzz/regressions/).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <regex>
#include <sstream>

#include "config/config_records.h"
#include "config/game_assets.h"
#include "config/game_sound.h"
#include "config/time_texts.h"
#include "platform/audio/audio.h"
#include "platform/driver/driver.h"
#include "tests/common/file_bytes.h"
#include "tests/config/config_test_util.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testfiles::RandomBytes;
using testfiles::ReadBytes;

std::string Shipped(const std::string& path) { return ReadBytes(fs::path(PIXELSHOT_SOURCE_ASSETS) / path); }

bool OneLine(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// The shipped configuration and language files, in a folder of their own.
std::map<std::string, std::string> ShippedFiles() {
  std::map<std::string, std::string> files;
  for (const char* f : {"Levels", "Achieves", "Weapons", "Maps", "NewbieGuide"})
    files[std::string("Config/") + f + ".json"] = Shipped(std::string("Config/") + f + ".json");
  for (const char* f : {"English", "Japanese", "Spain"})
    files[std::string("Language/") + f + ".txt"] = Shipped(std::string("Language/") + f + ".txt");
  // The map pictures the shipped map file names: the maps of levels 1 to 4 must be readable.
  for (const auto& e : fs::directory_iterator(fs::path(PIXELSHOT_SOURCE_ASSETS) / "Maps"))
    if (e.path().extension() == ".png") files["Maps/" + e.path().filename().string()] = ReadBytes(e.path());
  return files;
}

const char* const kConfigFiles[] = {"Config/Levels.json", "Config/Achieves.json", "Config/Weapons.json",
                                    "Config/Maps.json", "Config/NewbieGuide.json"};

bool TablesEmpty() {
  return ConfigTables::levelConfig.levels.empty() && ConfigTables::weaponConfig.weapons.empty() &&
         ConfigTables::mapConfig.maps.empty() && ConfigTables::achieveConfig.achieves.empty() &&
         ConfigTables::newbieConfig.newbieGuide.empty() && ConfigTables::weaponDic.empty() &&
         ConfigTables::mapDic.empty();
}

// "FILE: line L, column C: ..." gives L and C.
std::pair<int, int> Place(const std::string& message) {
  std::smatch m;
  static const std::regex re(": line ([0-9]+), column ([0-9]+): ");
  if (!std::regex_search(message, m, re)) return {0, 0};
  return {std::stoi(m[1]), std::stoi(m[2])};
}

// The text of `file` from line L, column C on.
std::string At(const std::string& text, std::pair<int, int> place) {
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < place.first && std::getline(in, line); ++i) {
  }
  return place.second >= 1 && static_cast<size_t>(place.second) <= line.size() + 1 ? line.substr(place.second - 1)
                                                                                   : std::string("<nowhere>");
}

class BadConfigFiles : public cfgtest::CleanState {};

// Every shipped file cut short or overwritten, one at a time.
TEST_F(BadConfigFiles, CutOrOverwrittenFilesAreRefusedWithTheirNameAndNothingStaysHalfRead) {
  struct Damage {
    const char* what;
    std::function<std::string(const std::string&)> apply;
  };
  const std::string picture = Shipped("Maps/start_1_apple.png");
  const std::vector<Damage> damages = {
      {"cut to nothing", [](const std::string&) { return std::string(); }},
      {"cut after one byte", [](const std::string& s) { return s.substr(0, 1); }},
      {"cut in half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
      {"the last brace missing", [](const std::string& s) { return s.substr(0, s.rfind('}')); }},
      {"random bytes", [](const std::string& s) { return RandomBytes(s.size(), 7); }},
      {"zero bytes", [](const std::string& s) { return std::string(s.size(), '\0'); }},
      {"a picture under its name", [&](const std::string&) { return picture; }},
      {"the middle overwritten",
       [](const std::string& s) {
         std::string t = s;
         t.replace(t.size() / 2, 16, RandomBytes(16, 9));
         return t;
       }},
  };
  cfgtest::TempAssets assets(ShippedFiles());
  std::string error;
  ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
  for (const char* file : kConfigFiles) {
    const std::string good = Shipped(file);
    const std::string path = (assets.dir() / file).string();
    for (const auto& d : damages) {
      SCOPED_TRACE(std::string(file) + ", " + d.what);
      std::string bad = d.apply(good);
      assets.Write(file, bad);
      error.clear();
      EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
      EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
      EXPECT_TRUE(OneLine(error)) << error;
      EXPECT_TRUE(TablesEmpty());
      assets.Write(file, good);
    }
    error.clear();
    EXPECT_TRUE(ConfigTables::ReadConfigFiles(&error)) << file << ": the mended file reads again: " << error;
  }
}

// A value of the wrong kind in each file: the message names the field and points at the value.
TEST_F(BadConfigFiles, AMistypedValueIsNamedWithItsFieldAndPlace) {
  struct Mistype {
    const char* file;
    const char* pointer;
    json value;
    const char* says;
  };
  const std::vector<Mistype> cases = {
      {"Config/Levels.json", "/levels/3/level", "4", "expected an integer, found text"},
      {"Config/Levels.json", "/levels/2/fallGoldValue", 12, "expected text, found an integer"},
      {"Config/Levels.json", "/levels/0/awardKeyOdds", 2.5, "expected an integer, found a number"},
      {"Config/Levels.json", "/levels/1/minAwardProgress", 3000000000LL, "integer out of range"},
      {"Config/Achieves.json", "/achieves/1/target", 10, "expected text, found an integer"},
      {"Config/Weapons.json", "/weapons/2/launchPos", "0, 0.5", "expected a list, found text"},
      {"Config/Weapons.json", "/weapons/0/bulletSpeed", "fast", "expected a number, found text"},
      {"Config/Maps.json", "/maps/4/sprite", json::array({"Maps/a"}), "expected text, found a list"},
      {"Config/NewbieGuide.json", "/newbieGuide/0/uiIds/0", "0", "expected an integer, found text"},
      {"Config/NewbieGuide.json", "/newbieGuide", json::object(), "expected a list, found an object"},
  };
  cfgtest::TempAssets assets(ShippedFiles());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.pointer);
    json doc = json::parse(Shipped(c.file));
    json::json_pointer ptr(c.pointer);
    ASSERT_TRUE(doc.contains(ptr));
    doc[ptr] = c.value;
    const std::string text = doc.dump(2);
    assets.Write(c.file, text);
    std::string error;
    EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
    const std::string path = (assets.dir() / c.file).string();
    EXPECT_EQ(error.rfind(path + ": line ", 0), 0u) << error;
    EXPECT_NE(error.find(std::string("field ") + c.pointer + ": " + c.says), std::string::npos) << error;
    // The place is the value's first character.
    std::string from = At(text, Place(error));
    std::string value = c.value.dump(2);
    EXPECT_EQ(from.substr(0, std::min<size_t>(value.size(), 1)), value.substr(0, 1)) << error << "\nat: " << from;
    if (!c.value.is_structured()) {
      EXPECT_EQ(from.substr(0, value.size()), value) << error;
    }
    EXPECT_TRUE(TablesEmpty());
    assets.Write(c.file, Shipped(c.file));
  }
}

// Values that read but that the game cannot play, and keys two records share: refused like a mistyped
// value, naming the field and pointing at it.
TEST_F(BadConfigFiles, DuplicateKeysAndValuesOutsideWhatTheGamePlaysAreRefused) {
  struct Case {
    const char* file;
    const char* pointer;  // the value changed
    json value;
    const char* field;  // the field the message names
    const char* says;
  };
  const int kMin = std::numeric_limits<int>::min();
  const std::vector<Case> cases = {
      {"Config/Weapons.json", "/weapons/5/id", 0, "/weapons/5/id", "0 is already the id of /weapons/0"},
      {"Config/Maps.json", "/maps/6/id", 2, "/maps/6/id", "2 is already the id of /maps/2"},
      {"Config/Levels.json", "/levels/9/level", 3, "/levels/9/level", "3 is already the level of /levels/2"},
      {"Config/Achieves.json", "/achieves/2/id", 1, "/achieves/2/id", "1 is already the id of /achieves/1"},
      {"Config/NewbieGuide.json", "/newbieGuide/1/step", 0, "/newbieGuide/1/step", "0 is already the step of"},
      {"Config/Weapons.json", "/weapons/0/odd", kMin, "/weapons/0/odd", "-2147483648 is outside 0 to"},
      {"Config/Weapons.json", "/weapons/1/maxNum", kMin, "/weapons/1/maxNum", "is outside 0 to"},
      {"Config/Weapons.json", "/weapons/2/eachBulletNum", 2147483647, "/weapons/2/eachBulletNum",
       "is outside 0 to 100"},
      {"Config/Weapons.json", "/weapons/3/minAttack", kMin, "/weapons/3/minAttack", "is outside 0 to"},
      {"Config/Weapons.json", "/weapons/3/maxAttack", 0, "/weapons/3/maxAttack", "0 is outside"},
      {"Config/Weapons.json", "/weapons/4/bulletSpeed", -1e300, "/weapons/4/bulletSpeed", "is outside 0 to 1000"},
      {"Config/Weapons.json", "/weapons/4/id", kMin, "/weapons/4/id", "is outside 0 to"},
      {"Config/Levels.json", "/levels/0/awardKeyOdds", kMin, "/levels/0/awardKeyOdds", "is outside 0 to 10000"},
      {"Config/Levels.json", "/levels/1/level", kMin, "/levels/1/level", "is outside 1 to"},
      {"Config/Levels.json", "/levels/2/maxAwardProgress", 1, "/levels/2/maxAwardProgress",
       "is below minAwardProgress"},
      {"Config/Maps.json", "/maps/7/colSum", 100000, "/maps/7/colSum", "100000 is outside 1 to 64"},
      {"Config/Maps.json", "/maps/8/mapType", kMin, "/maps/8/mapType", "is outside 0 to"},
      {"Config/Achieves.json", "/achieves/0/id", kMin, "/achieves/0/id", "is below 0"},
      {"Config/Achieves.json", "/achieves/0/target", "-5/10/25/50/100/150/200/300", "/achieves/0/target", "below 0"},
      {"Config/NewbieGuide.json", "/newbieGuide/0/animType", kMin, "/newbieGuide/0/animType", "is outside 0 to 1"},
      {"Config/NewbieGuide.json", "/newbieGuide/0/uiIds/0", 99, "/newbieGuide/0/uiIds", "99 is not a screen"},
      {"Config/Achieves.json", "/achieves", json::array(), "/achieves", "no records"},
      {"Config/NewbieGuide.json", "/newbieGuide", json::array(), "/newbieGuide", "no records"},
  };
  cfgtest::TempAssets assets(ShippedFiles());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.pointer + " = " + c.value.dump());
    json doc = json::parse(Shipped(c.file));
    json::json_pointer ptr(c.pointer);
    ASSERT_TRUE(doc.contains(ptr));
    doc[ptr] = c.value;
    assets.Write(c.file, doc.dump(2));
    std::string error;
    EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
    const std::string path = (assets.dir() / c.file).string();
    EXPECT_EQ(error.rfind(path + ": line ", 0), 0u) << error;
    EXPECT_NE(error.find(std::string("field ") + c.field + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(TablesEmpty());
    assets.Write(c.file, Shipped(c.file));
  }
  std::string error;
  EXPECT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
}

// Found by the configuration fuzzer: a number beyond a double's range ended start-up with an
// uncaught exception instead of the message. Neighbours of the same kind are in the table.
TEST_F(BadConfigFiles, NumbersBeyondWhatTheFileCanHoldAreRefusedWithTheirPlace) {
  struct Case {
    const char* number;
    const char* says;
  };
  const Case cases[] = {
      {"1e999", "number overflow parsing '1e999'"},
      {"-1e400", "number overflow parsing '-1e400'"},
      {"99999999999999999999", "field /levels/1/awardKeyOdds: expected an integer, found a number"},
      {"-9223372036854775809", "field /levels/1/awardKeyOdds: expected an integer, found a number"},
  };
  cfgtest::TempAssets assets;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const std::string text =
        std::string("{\"levels\": [\n  {\"level\": 1},\n  {\"level\": 2, \"awardKeyOdds\": ") + c.number + "}\n]}";
    assets.Write("Config/Levels.json", text);
    std::string error;
    ASSERT_NO_THROW(EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error)));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(Place(error), (std::pair<int, int>{3, 32})) << error;
    EXPECT_TRUE(TablesEmpty());
  }
}

// Found by the configuration fuzzer: the reader's own message quotes what it read last, control
// characters included, which broke the message's line.
TEST_F(BadConfigFiles, ControlCharactersInTheBrokenTextAreWrittenOutInTheMessage) {
  cfgtest::TempAssets assets;
  for (std::string bad : {std::string("{\"newbieGuide\": [tru\x7f"
                                      "e]}"),
                          std::string("{\"levels\": [\x01]}"), std::string("{\"levels\": [{\"level\": tru\te}]}")}) {
    assets.Write("Config/NewbieGuide.json", bad);
    std::string error;
    EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
    EXPECT_TRUE(OneLine(error)) << error;
    EXPECT_NE(error.find("last read: '"), std::string::npos) << error;
    EXPECT_NE(error.find("<U+00"), std::string::npos) << error;
    EXPECT_NE(error.find("NewbieGuide.json: line 1, column "), std::string::npos) << error;
  }
  // A value the checks refuse is quoted with its escapes, so a line break in it stays in the text.
  assets.Write("Config/NewbieGuide.json", cfgtest::BaseFiles().at("Config/NewbieGuide.json"));
  assets.Write("Config/Levels.json", "{\"levels\": [{\"level\": 1, \"fallGoldValue\": \"1\\n2\"}]}");
  std::string error;
  EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
  EXPECT_TRUE(OneLine(error)) << error;
  EXPECT_NE(error.find("field /levels/0/fallGoldValue: \"1\\n2\" is not a decimal number"), std::string::npos) << error;
}

// A deeply nested value the game does not read, ahead of the mistyped field: finding the field's
// place walks over it.
TEST_F(BadConfigFiles, DeepNestingAheadOfTheBrokenFieldIsWalkedOver) {
  cfgtest::TempAssets assets;
  const size_t depth = 200000;
  std::string text =
      "{\"levels\": [{\"notes\": " + std::string(depth, '[') + std::string(depth, ']') + ",\n \"level\": \"1\"}]}";
  assets.Write("Config/Levels.json", text);
  std::string error;
  EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
  EXPECT_NE(error.find("Levels.json: line 2, column 11: field /levels/0/level: expected an integer"), std::string::npos)
      << error.substr(0, 300);
}

// ------------------------------------------------------------------------------------ languages

class BadLanguageFiles : public cfgtest::CleanState {};

TEST_F(BadLanguageFiles, BrokenTextIsRefusedWithItsLineAndTheTextsStayAsTheyWere) {
  const std::string japanese = Shipped("Language/Japanese.txt");
  // Cut inside the first character that takes more than one byte, on its line.
  size_t multi = japanese.find_first_of(std::string("\xE3\xE4\xE5\xE6\xE7\xE8\xE9"));
  ASSERT_NE(multi, std::string::npos);
  const int multiLine = 1 + static_cast<int>(std::count(japanese.begin(), japanese.begin() + multi, '\n'));
  struct Case {
    const char* what;
    std::string text;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"empty", "", "holds no key=value line"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "holds no key=value line"},
      {"words without keys", "Pixel Shot\nPlay\n", "holds no key=value line"},
      {"only values", "=Play\n=Again\n", "holds no key=value line"},
      {"cut inside a character", japanese.substr(0, multi + 1), "line " + std::to_string(multiLine) + ": not UTF-8"},
      {"random bytes", RandomBytes(4000, 11), "not UTF-8"},
      {"a picture under its name", Shipped("Maps/start_1_apple.png"), "line 1: not UTF-8"},
      {"Latin-1 instead of UTF-8", "txt_a=ok\ntxt_b=caf\xE9\n", "line 2: not UTF-8"},
      // Found by the language fuzzer: these three were taken as text.
      {"a code point above U+10FFFF", "txt_a=\xF4\x90\x80\x80\n", "line 1: not UTF-8"},
      {"an overlong slash", "txt_a=ok\ntxt_b=\xC0\xAF\n", "line 2: not UTF-8"},
      {"a surrogate half", "txt_a=\xED\xA0\x80\n", "line 1: not UTF-8"},
  };
  cfgtest::TempAssets assets(ShippedFiles());
  cfgtest::ConfigScene scene;
  ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
  const auto english = Texts::langtxt;
  const std::string path = (assets.dir() / "Language/Spain.txt").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unordered_map<std::string, std::string> table = {{"kept", "yes"}};
    std::string error;
    EXPECT_FALSE(Texts::ParseLanguage(c.text, "Spain.txt", table, &error));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(error.rfind("Spain.txt: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(OneLine(error)) << error;
    // Chosen in the settings: refused, the game stays in English with every text it had.
    assets.Write("Language/Spain.txt", c.text);
    eng::LogCapture log;
    Texts::SetLang(Lang::Spain);
    EXPECT_TRUE(log.Contains("language not changed: " + path)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(UserData::GetLang(), static_cast<int>(Lang::English));
    EXPECT_TRUE(Texts::langtxt == english);
  }
  // The same characters written well are taken.
  std::unordered_map<std::string, std::string> table;
  std::string error;
  EXPECT_TRUE(Texts::ParseLanguage("txt_a=\xF4\x8F\xBF\xBF \xED\x9F\xBF \xE0\xA0\x80 \xF0\x90\x80\x80\n", "Spain.txt",
                                   table, &error))
      << error;
}

// ------------------------------------------------------------------------------ pictures, sounds

// Bytes of a RIFF/WAVE file: a format chunk of `fmtSize` bytes (16 are real) and a data chunk that
// claims `claimed` bytes and holds `held`.
std::string Wav(uint32_t fmtSize, uint32_t claimed, uint32_t held, uint32_t byteRate = 88200) {
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
  std::string fmt = u16(1) + u16(2) + u32(22050) + u32(byteRate) + u16(4) + u16(16);
  fmt.resize(std::max<uint32_t>(fmtSize, 16) <= 64 ? fmtSize : 16, '\0');
  std::string body = "WAVE" + std::string("fmt ") + u32(fmtSize) + fmt + ((fmtSize & 1) ? std::string(1, '\0') : "") +
                     "data" + u32(claimed) + std::string(held, '\0');
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

class BadMedia : public cfgtest::CleanState {
 protected:
  void TearDown() override {
    eng::Audio::Close();
    CleanState::TearDown();
  }
};

TEST_F(BadMedia, APictureThatCannotBeReadGivesNothingAndIsReportedOnce) {
  const std::string png = Shipped("Maps/start_1_apple.png");
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // nothing: no file at all
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt},
      {"zero bytes", std::string()},
      {"random bytes", RandomBytes(2048, 5)},
      {"only the PNG signature", png.substr(0, 8)},
      {"cut in half", png.substr(0, png.size() / 2)},
      {"a sound under its name", Shipped("SFX/ui_click.ogg")},
  };
  cfgtest::TempAssets assets;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bytes)
      assets.Write("Maps/bad.png", *c.bytes);
    else
      assets.Remove("Maps/bad.png");
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(eng::Resources::LoadTexture("Maps/bad"), nullptr);
      EXPECT_EQ(eng::Resources::LoadSprite("Maps/bad"), nullptr);
      EXPECT_EQ(GameAssets::LoadSprite("Maps/bad"), nullptr);
    }
    EXPECT_EQ(log.Count("\"Maps/bad\""), 1) << "asked nine times, said once";
  }
}

// The game's own pictures are PNG files, so a picture is decoded as PNG and nothing else, whatever its
// bytes say it is: another format under a picture's name (a BMP, a PNM, a QOI, an XPM, an SVG, a JPEG,
// each small, or claiming a size far beyond the largest picture) is refused from its first bytes,
// before anything is decoded. (Decoded by its content, a 1 KB BMP, a 35-byte PNM or a 22-byte QOI took
// gigabytes.)
std::string Be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A picture of `w` x `h` in another format, made by SDL_image's own writer ("bmp", "jpg").
std::string Written(const char* format, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
  const fs::path tmp =
      fs::temp_directory_path() / (std::string("ps_picture_") + std::to_string(getpid()) + "." + format);
  if (std::string(format) == "bmp")
    SDL_SaveBMP(s, tmp.c_str());
  else
    IMG_SaveJPG(s, tmp.c_str(), 90);
  SDL_FreeSurface(s);
  std::string bytes = ReadBytes(tmp);
  fs::remove(tmp);
  return bytes;
}

TEST_F(BadMedia, APictureIsDecodedAsPngOnlyWhateverItsBytesSayItIs) {
  std::string bmpBomb = Written("bmp", 2, 2);
  bmpBomb.replace(18, 8, Le32(3000) + Le32(3000));  // the header claims 3000 x 3000 pixels
  const std::string qoiPixels = std::string("\xFE\xC8\x28\x28", 4) + "\xC2" + std::string(7, '\0') + "\x01";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"a small BMP", Written("bmp", 2, 2)},
      {"a BMP claiming 3000 x 3000 pixels", bmpBomb},
      {"a small PNM", "P6\n2 2\n255\n" + std::string(12, '\x7f')},
      {"a 14-byte PNM claiming 3000 x 3000 pixels", "P5\n3000 3000\n255\n"},
      {"a small QOI", "qoif" + Be32(2) + Be32(2) + std::string("\x03\x00", 2) + qoiPixels},
      {"a QOI claiming 3000 x 3000 pixels", "qoif" + Be32(3000) + Be32(3000) + std::string("\x04\x00", 2)},
      {"an XPM", "/* XPM */\nstatic char *p[] = {\"2 2 1 1\", \"a c #ff0000\", \"aa\", \"aa\"};\n"},
      {"an SVG",
       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3000\" height=\"3000\"><rect width=\"9\" "
       "height=\"9\"/></svg>"},
      {"a JPEG", Written("jpg", 2, 2)},
  };
  cfgtest::TempAssets assets;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    assets.Write("Maps/other.png", c.bytes);
    eng::Resources::ClearCache();
    EXPECT_FALSE(eng::Resources::LoadTexture("Maps/other")) << "decoded";
    EXPECT_NE(eng::Resources::LastPictureError().find("not a PNG picture"), std::string::npos)
        << eng::Resources::LastPictureError();
  }
  // A PNG is read as before.
  assets.Write("Maps/other.png", Shipped("Maps/start_1_apple.png"));
  eng::Resources::ClearCache();
  EXPECT_TRUE(eng::Resources::LoadTexture("Maps/other")) << eng::Resources::LastPictureError();
}

TEST_F(BadMedia, AMapWhosePictureCannotBeReadIsLeftOutAndTheRestPlay) {
  const std::string png = Shipped("Maps/start_1_apple.png");
  auto files = cfgtest::BaseFiles();
  files["Config/Maps.json"] =
      R"({"maps": [{"id": 0, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"},
                   {"id": 5, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/bad"}]})";
  for (const std::string& bytes : {std::string(), RandomBytes(512, 3), png.substr(0, png.size() / 3)}) {
    cfgtest::TempAssets assets(files);
    assets.Write("Maps/bad.png", bytes);
    std::string error;
    ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
    EXPECT_EQ(ConfigTables::GetMapData(5), nullptr);
    ASSERT_NE(ConfigTables::GetMapData(0), nullptr);
    EXPECT_EQ(ConfigTables::mapDic[0].size(), 1u);
  }
}

// A PNG file's pieces: a big-endian number, and a chunk with its length and checksum.
std::string PngChunk(const std::string& type, const std::string& data) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : type + data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(c ^ 0xFFFFFFFFu);
}

// A picture in PNG form of `w` x `h` one-bit grey pixels, all black: a few bytes of file per row, so
// a picture far too large to decode is still small on disk. Stored (uncompressed) deflate blocks.
std::string BlackPng(uint32_t w, uint32_t h) {
  auto be32 = Be32;
  auto chunk = PngChunk;
  const std::string row(1 + (w + 7) / 8, '\0');  // filter byte 0, then the row's bits
  std::string raw;
  raw.reserve(row.size() * h);
  for (uint32_t y = 0; y < h; ++y) raw += row;
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size();) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n == raw.size();
    z += char(last ? 1 : 0);
    z += char(n & 0xFF);
    z += char(n >> 8);
    z += char(~n & 0xFF);
    z += char((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
  }
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  z += be32((b << 16) | a);
  std::string ihdr = be32(w) + be32(h) + std::string{1, 0, 0, 0, 0};  // depth 1, grey
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

// A required map (levels 1 to 4 show maps 0 to 3) whose picture cannot be read stops start-up with
// the map file's field; so does a picture too large to read or a map cut into tiles no level can be
// built from. An optional map's picture that is too large is left out like any unreadable one.
TEST_F(BadMedia, MapPicturesThatCannotBeBuiltStopStartUpOrAreLeftOut) {
  struct Case {
    const char* what;
    int id;          // of the second map
    int rows, cols;  // its tiles
    std::string bytes;
    const char* says;  // "" when the map is left out and start-up goes on
  };
  const std::string apple = Shipped("Maps/start_1_apple.png");  // 24 x 24
  const std::vector<Case> cases = {
      {"a level-2 map's picture missing", 1, 1, 1, "",
       "field /maps/1/sprite: the picture \"Maps/second\" of a map of levels 1 to 4 cannot be read"},
      {"a level-3 map's picture is garbage", 2, 1, 1, RandomBytes(300, 4), "of a map of levels 1 to 4 cannot be read"},
      {"a level-2 map's picture of 6000 x 6000", 1, 1, 1, BlackPng(6000, 6000),
       "field /maps/1/sprite: the picture \"Maps/second\" of a map of levels 1 to 4 cannot be read (6000 x 6000 "
       "pixels, more than the 2048 x 2048 a picture may have)"},
      {"an optional map's picture of 6000 x 6000", 7, 1, 1, BlackPng(6000, 6000), ""},
      {"a picture taller than wide in one tile", 7, 1, 1, BlackPng(16, 300),
       "field /maps/1/rowSum: cuts the 16 x 300 picture \"Maps/second\" into tiles of 16 x 300 pixels, more than the "
       "64 x 64"},
      {"more tile rows than the picture has pixels", 7, 30, 1, apple,
       "field /maps/1/rowSum: cuts the 24 x 24 picture \"Maps/second\" into tiles with no pixel"},
      {"a fine cut of a good picture", 7, 24, 24, apple, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto files = cfgtest::BaseFiles();
    files["Config/Maps.json"] =
        R"({"maps": [{"id": 0, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"},
                     {"id": )" +
        std::to_string(c.id) + R"(, "mapType": 0, "rowSum": )" + std::to_string(c.rows) + R"(, "colSum": )" +
        std::to_string(c.cols) + R"(, "sprite": "Maps/second"}]})";
    cfgtest::TempAssets assets(files);
    if (!c.bytes.empty()) assets.Write("Maps/second.png", c.bytes);
    eng::LogCapture log;
    std::string error;
    const bool read = ConfigTables::ReadConfigFiles(&error);
    if (*c.says) {
      EXPECT_FALSE(read);
      EXPECT_EQ(error.rfind((assets.dir() / "Config/Maps.json").string() + ": line 2, column ", 0), 0u) << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
      EXPECT_TRUE(TablesEmpty());
    } else {
      ASSERT_TRUE(read) << error;
      EXPECT_EQ(ConfigTables::GetMapData(c.id) != nullptr, c.bytes == apple);
    }
  }
}

// A later map's picture is read without decoding at start-up (its header, size and chunks), and
// decoded when a level first draws it: one whose file is whole but whose pixels do not inflate stays
// in the tables until then, and is left out of its group when drawn, another map being drawn instead.
TEST_F(BadMedia, ALaterMapThatOnlyDecodingFindsBrokenIsLeftOutWhenFirstDrawn) {
  const std::string whole = std::string("\x89PNG\r\n\x1a\n", 8) +
                            PngChunk("IHDR", Be32(16) + Be32(16) + std::string{8, 6, 0, 0, 0}) +
                            PngChunk("IDAT", RandomBytes(200, 9)) + PngChunk("IEND", "");
  auto files = cfgtest::BaseFiles();
  files["Config/Maps.json"] =
      R"({"maps": [{"id": 0, "mapType": 0, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"},
                   {"id": 7, "mapType": 1, "rowSum": 1, "colSum": 1, "sprite": "Maps/whole"},
                   {"id": 8, "mapType": 2, "rowSum": 1, "colSum": 1, "sprite": "Maps/whole"},
                   {"id": 9, "mapType": 2, "rowSum": 1, "colSum": 1, "sprite": "Maps/pic"}]})";
  cfgtest::TempAssets assets(files);
  assets.Write("Maps/whole.png", whole);
  eng::LogCapture log;
  std::string error;
  ASSERT_TRUE(ConfigTables::ReadConfigFiles(&error)) << error;
  EXPECT_NE(ConfigTables::GetMapData(7), nullptr) << "kept: nothing but decoding tells";
  EXPECT_EQ(log.Count("left out"), 0);
  UserData::SetRecentLevel(10);  // a later level: the map is drawn from its group
  EXPECT_EQ(ConfigTables::GetRecentMapID(1), -1) << "the group's only map cannot be read";
  EXPECT_TRUE(log.Contains("map 7 left out: its picture \"Maps/whole\""));
  EXPECT_TRUE(ConfigTables::mapDic[1].empty());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ConfigTables::GetRecentMapID(2), 9) << "the broken one of two is never given";
  EXPECT_EQ(ConfigTables::mapDic[2].size(), 1u);
}

TEST_F(BadMedia, ASoundThatCannotBeReadStaysSilentAndEndsByItself) {
  const std::string click = Wav(16, 3088, 3088);  // 35 ms, as long as the shipped click
  const std::string ogg = Shipped("SFX/ui_click.ogg");
  struct Case {
    const char* what;
    std::optional<std::string> bytes;
    float length;  // what the header gives, in seconds; -1: whatever the file really holds
  };
  const std::vector<Case> cases = {
      {"missing", std::nullopt, 0},
      {"zero bytes", std::string(), 0},
      {"random bytes", RandomBytes(4096, 8), 0},
      {"only the RIFF header", click.substr(0, 12), 0},
      {"a picture under its name", Shipped("Maps/start_1_apple.png"), 0},
      {"cut in half", click.substr(0, click.size() / 2), -1},
      {"an Ogg file's first page alone", ogg.substr(0, 58), 0},
      {"an Ogg file's magic and then garbage", "OggS" + RandomBytes(4096, 9), 0},
      {"data claimed but not there", Wav(16, 88200 * 60, 8820), 0.1f},
      {"a format chunk claiming 4 GB", Wav(0xFFFFFFF0u, 8820, 8820), 0},
      {"a format chunk of odd size", Wav(17, 8820, 8820), 0.1f},
      {"no byte rate, only sample rate and frame size", Wav(16, 8820, 8820, 0), 0.1f},
  };
  cfgtest::TempAssets assets;
  for (bool device : {false, true}) {
    eng::Audio::Close();
    if (device) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      bool opened = eng::Audio::Open();
      unsetenv("SDL_AUDIODRIVER");
      if (!opened) {
        std::printf("note: SDL's dummy audio driver is not available; the mixer's side is not checked\n");
        continue;
      }
    } else {
      eng::Audio::Open(false);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.what) + (device ? " (mixer)" : " (silent)"));
      // A name of its own: the mixer keeps what it decoded (or failed to) by file.
      const std::string name = "SFX/bad_" + std::to_string(i) + (device ? "_mixer" : "");
      if (c.bytes) assets.Write(name + ".wav", *c.bytes);
      cfgtest::ConfigScene scene;
      ASSERT_TRUE(GameConfig::IsLoadedDone()) << eng::Startup::Message();
      auto clip = eng::Resources::LoadSound(name);
      EXPECT_EQ(clip != nullptr, c.bytes.has_value());
      if (clip) {
        EXPECT_TRUE(std::isfinite(clip->length) && clip->length >= 0) << clip->length;
        if (c.length >= 0) {
          EXPECT_NEAR(clip->length, c.length, 1e-3);
        } else {
          EXPECT_LT(clip->length, eng::Resources::LoadSound("SFX/ui_click")->length);
        }
      }
      eng::GameObject* holder = eng::GameObject::Create("Sounds");
      eng::LogCapture log;
      eng::Component* source = GameSound::PlaySound(name, holder, 1.f);
      EXPECT_NE(source, nullptr) << "a source that plays nothing, not a missing one";
      scene.Frames(12);  // 0.2 s: longer than anything these files hold
      EXPECT_TRUE(holder->GetComponents<eng::AudioSource>().empty()) << "the one-shot ended by itself";
      EXPECT_EQ(eng::Audio::PlayingCount(), 0);
      if (device && clip && clip->length == 0) {
        EXPECT_EQ(log.Count("Audio: cannot decode \"" + name + "\""), 1);
      }
    }
  }
}

// ------------------------------------------------------------------------------- driver lines

// Found by the driver fuzzer: a command that is not UTF-8 ended the run with an uncaught exception,
// and numbers were read past hidden bytes (a NUL, a vertical tab) or in hex.
TEST(BadDriverLines, EveryLineGetsAJsonReplyAndNumbersAreReadStrictly) {
  eng::Driver d;
  d.AddVerb("int", "int N", [](const eng::DriverArgs& a) -> json { return {{"value", eng::DriverInt(a.at(0))}}; });
  d.AddVerb("num", "num X", [](const eng::DriverArgs& a) -> json { return {{"value", eng::DriverNumber(a.at(0))}}; });
  struct Case {
    std::string line;
    std::optional<double> value;  // nothing: refused
  };
  const std::vector<Case> cases = {
      {"st\xE4te", std::nullopt},
      {"\xFF\xFE 1", std::nullopt},
      {"int \xC3", std::nullopt},
      {std::string("int 3\0", 6), std::nullopt},
      {"int \v5", std::nullopt},
      {"int 0x10", std::nullopt},
      {"int +7", 7},
      {"int -2147483648", -2147483648.0},
      {"num 0x1p3", std::nullopt},
      {"num \f2.5", std::nullopt},
      {std::string("num 2.5\0e9", 10), std::nullopt},
      {"num infinity", std::nullopt},
      {"num 1e999", std::nullopt},
      {"num .5", 0.5},
      {"num -1.05", -1.05},
      {"num 2.5E3", 2500},
  };
  for (const auto& c : cases) {
    std::string reply;
    ASSERT_NO_THROW(reply = d.RunLine(c.line)) << c.line;
    json r;
    ASSERT_NO_THROW(r = json::parse(reply)) << reply;
    ASSERT_TRUE(r.contains("ok")) << reply;
    EXPECT_EQ(r["ok"].get<bool>(), c.value.has_value()) << c.line << " -> " << reply;
    if (c.value) {
      EXPECT_DOUBLE_EQ(r["value"].get<double>(), *c.value) << reply;
    }
  }
}

// Found by the driver fuzzer (call GameConfig.GetTimeText_Second 1e30): a time beyond what a 64-bit
// integer holds was cast to one, which is undefined. Any float now gives a text.
TEST(BadDriverLines, TimeTextsTakeAnyFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float t;
    const char *second, *minute, *hour;
  };
  const Case cases[] = {
      {1e30f, "1000000000000000000", "1000000000000000000:1000000000000000000",
       "1000000000000000000:1000000000000000000:1000000000000000000"},
      {-inf, "-1000000000000000000", "-1000000000000000000:-1000000000000000000",
       "-1000000000000000000:-1000000000000000000:-1000000000000000000"},
      {std::numeric_limits<float>::quiet_NaN(), "00", "00:00", "00:00:00"},
      {3725.5f, "3725", "62:05", "01:02:05"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeTexts::GetTimeText_Second(c.t), c.second) << c.t;
    EXPECT_EQ(TimeTexts::GetTimeText_Minute(c.t), c.minute) << c.t;
    EXPECT_EQ(TimeTexts::GetTimeText_Hour(c.t), c.hour) << c.t;
  }
}

// ----------------------------------------------------------------------- the fuzzers' findings

// Each input a fuzzer once failed on is kept under fuzz/regressions/NAME/ and replayed by the
// fuzz_replay tests; here they are read as the game reads its files, to say what each one gives.
TEST_F(BadConfigFiles, EveryKeptConfigurationFindingIsRefusedWithAMessage) {
  const fs::path dir = fs::path(PIXELSHOT_SOURCE_ASSETS).parent_path() / "fuzz/regressions/config";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int seen = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    SCOPED_TRACE(e.path().filename().string());
    std::string bytes = ReadBytes(e.path());
    ASSERT_FALSE(bytes.empty());
    const char* file = kConfigFiles[static_cast<uint8_t>(bytes[0] - '0') % 5];
    cfgtest::TempAssets assets;
    assets.Write(file, bytes.substr(1));
    std::string error;
    EXPECT_FALSE(ConfigTables::ReadConfigFiles(&error));
    EXPECT_EQ(error.rfind((assets.dir() / file).string() + ": line ", 0), 0u) << error;
    EXPECT_TRUE(OneLine(error)) << error;
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
