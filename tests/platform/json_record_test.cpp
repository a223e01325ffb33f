// Strict reading of configuration records, and the messages a broken file gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/resources/resources.h"

using namespace eng;

namespace {

// The defaults are values the parsed text never supplies, so a field left out shows up as its
// default: the second item in the first test gives only an id and must keep speed 1.5 and name
// "none".
struct Item {
  int id = -1;
  double speed = 1.5;
  std::string name = "none";
  std::vector<std::string> pos;
  ENG_JSON_RECORD(Item, id, speed, name, pos)
};
struct ItemFile {
  std::vector<Item> items;
  ENG_JSON_RECORD(ItemFile, items)
};

TEST(JsonRecordTest, ReadsByFieldNameAndKeepsDefaults) {
  std::string err;
  auto f = ParseJsonRecord<ItemFile>(
      R"({"items":[{"id":1,"speed":3,"name":"gun","pos":["0","0.5"],"unused":7},{"id":2}]})", "t.json", &err);
  ASSERT_TRUE(f) << err;
  // Stops the test here on a wrong count, since the checks below index items 0 and 1.
  ASSERT_EQ(f->items.size(), 2u);
  EXPECT_EQ(f->items[0].id, 1);
  EXPECT_DOUBLE_EQ(f->items[0].speed, 3) << "an integer is a number too";
  EXPECT_EQ(f->items[0].pos, (std::vector<std::string>{"0", "0.5"}));
  EXPECT_EQ(f->items[1].name, "none") << "a missing field keeps its default";
  EXPECT_DOUBLE_EQ(f->items[1].speed, 1.5);
}

TEST(JsonRecordTest, BrokenFilesNameFileLineAndField) {
  struct Case {
    const char* text;
    std::vector<std::string> parts;
  };
  std::vector<Case> cases = {
      {"{\"items\":[{\"id\":1},\n  {\"id\": 3.9}]}", {"t.json", "line 2", "/items/1/id", "expected an integer"}},
      {"{\"items\":[{\"id\":1,\n\"name\": 5}]}", {"line 2", "/items/0/name", "expected text"}},
      {"{\"items\": {\"id\":1}}", {"/items", "expected a list"}},
      {"{\"items\":[{\"id\":1,}]}", {"line 1", "syntax error"}},
      {"{\"items\":[\n{\"id\":99999999999}]}", {"/items/0/id", "out of range"}},
      {"", {"t.json", "syntax error"}},
      {"[1,2]", {"field /", "expected an object"}},
  };
  for (auto& c : cases) {
    // Fresh for each case, so text left by an earlier failure cannot satisfy the search below.
    std::string err;
    auto f = ParseJsonRecord<ItemFile>(c.text, "t.json", &err);
    EXPECT_FALSE(f) << c.text;
    for (auto& p : c.parts) EXPECT_NE(err.find(p), std::string::npos) << "\"" << p << "\" not in: " << err;
  }
}

TEST(JsonRecordTest, LoadJsonFromTheAssetsFolder) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "ps_json_test";
  fs::create_directories(dir / "Config");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadJson reads it.
  std::ofstream(dir / "Config" / "Items.json") << R"({"items":[{"id":4}]})";
  // The root is shared by the whole process, so it is kept here and put back before the folder is
  // removed.
  std::string old = Resources::Root();
  Resources::SetRoot(dir.string());
  std::string err;
  auto ok = Resources::LoadJson<ItemFile>("Config/Items", &err);
  ASSERT_TRUE(ok) << err;
  EXPECT_EQ(ok->items[0].id, 4);
  auto missing = Resources::LoadJson<ItemFile>("Config/Nothing", &err);
  EXPECT_FALSE(missing);
  EXPECT_NE(err.find("Config/Nothing"), std::string::npos);
  EXPECT_FALSE(Resources::LoadText("../etc/passwd")) << "paths stay inside the assets folder";
  Resources::SetRoot(old);
  fs::remove_all(dir);
}

}  // namespace
