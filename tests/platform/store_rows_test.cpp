// Reading a store file's rows as written, through a connection of its own: what a fingerprint of the
// stored progress is built from.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

class StoreRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pixelshot-rows-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/progress.db";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::vector<std::string> Keys(const std::vector<SettingsStore::FileRow>& rows) {
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.key);
    return out;
  }
  std::string dir_, path_;
};

TEST_F(StoreRowsTest, RowsComeInKeyOrderAndTellTheTypeApart) {
  auto store = SettingsStore::Open(path_);
  ASSERT_TRUE(store->IsPersistent());
  store->SetString("b", "5");
  store->SetInt("a", 5);
  store->SetString("c", "");
  store->SetInt("d", 0);
  auto rows = SettingsStore::ReadFileRows(path_);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(Keys(*rows), (std::vector<std::string>{"a", "b", "c", "d"}));
  // The number 5 and the text "5" are different rows, and so are an empty text and the number 0.
  EXPECT_NE((*rows)[0].value, (*rows)[1].value);
  EXPECT_NE((*rows)[2].value, (*rows)[3].value);

  // What was written is read, while the store stays open; a changed value changes its row only.
  const auto before = *rows;
  store->SetInt("a", 6);
  auto after = SettingsStore::ReadFileRows(path_);
  ASSERT_TRUE(after.has_value());
  EXPECT_NE((*after)[0].value, before[0].value);
  for (size_t i = 1; i < before.size(); ++i) EXPECT_EQ((*after)[i].value, before[i].value) << before[i].key;
  store->SetInt("a", 5);
  EXPECT_EQ(SettingsStore::ReadFileRows(path_)->at(0).value, before[0].value);

  store->DeleteKey("c");
  EXPECT_EQ(Keys(*SettingsStore::ReadFileRows(path_)), (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(StoreRowsTest, AFileThatIsMissingOrNotAStoreReadsAsNothing) {
  EXPECT_FALSE(SettingsStore::ReadFileRows(path_).has_value()) << "missing";
  EXPECT_FALSE(fs::exists(path_)) << "and reading did not create it";
  fs::create_directory(dir_ + "/folder.db");
  EXPECT_FALSE(SettingsStore::ReadFileRows(dir_ + "/folder.db").has_value()) << "a folder";
}

}  // namespace
}  // namespace eng
