// The files that grow as the real binary plays, its log and its analytics records: a huge value in a
// log line is cut (in the file and on standard error), and both files are kept to a size, the one
// before kept beside them as "<name>.1", and no more.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/common/file_bytes.h"
#include "tests/common/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testproc::GameProcess;

constexpr uintmax_t kRotateBytes = 1u << 20;  // the size at which both files start again
constexpr uintmax_t kLongestLine = 4096;      // the longest line the log writes (and a little)

class LogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testproc::FreshTestDir("ps_log_files_");
    fs::create_directories(data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path data() const { return dir_ / "data"; }
  // Runs `lines` and gives the game's standard error.
  std::string Run(const std::string& lines) {
    GameProcess game({"--headless", "--seed", "1", "--data-dir", data().string(), "--script", "-"}, dir_, "game");
    EXPECT_TRUE(game.started());
    game.Send(lines + "quit\n");
    game.CloseInput();
    EXPECT_EQ(game.Wait(300), 0) << game.Errors().substr(0, 2000);
    return game.Errors();
  }
  fs::path dir_;
};

TEST_F(LogFiles, AHugeValueIsCutInTheLogAndOnStandardError) {
  const std::string huge(900000, 'x');  // under the longest driver line
  const std::string err = Run("call UserData.AddGold \"" + huge + "\"\n");
  const std::string log = testfiles::ReadBytes(data() / "pixelshot.log");
  EXPECT_LT(log.size(), 4 * kLongestLine);
  EXPECT_LT(err.size(), 4 * kLongestLine);
  for (const std::string* text : {&log, &err}) {
    size_t at = text->find("UserData: AddGold ignores \"xxxx");
    ASSERT_NE(at, std::string::npos) << text->substr(0, 500);
    EXPECT_NE(text->find("more bytes left out)", at), std::string::npos);
  }
}

TEST_F(LogFiles, TheLogAndTheAnalyticsRecordsAreKeptToASize) {
  // Each call writes a log line of 3 KB (a gold text that is no number) and an analytics record of
  // 3 KB (the day's gold gained, written with leading zeros); 400 of each are more than the size.
  const std::string noNumber(3000, 'y');
  const std::string zeros(3000, '0');
  std::string lines;
  for (int i = 0; i < 400; ++i)
    lines += "call UserData.AddGold \"" + noNumber + std::to_string(i) + "\"\ncall UserData.AddEveryDay_AddGold \"" +
             zeros + std::to_string(i + 1) + "\" \"Result\"\n";
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "the first run" : "a second run, the files full again");
    Run(lines);
    for (const char* name : {"pixelshot.log", "analytics.jsonl"}) {
      SCOPED_TRACE(name);
      const fs::path file = data() / name, before = data() / (std::string(name) + ".1");
      ASSERT_TRUE(fs::exists(file));
      ASSERT_TRUE(fs::exists(before)) << "the full file is kept as the one before";
      EXPECT_LE(fs::file_size(file), kRotateBytes);
      EXPECT_LE(fs::file_size(before), kRotateBytes + kLongestLine);
      EXPECT_GT(fs::file_size(before), kRotateBytes - kLongestLine);
      EXPECT_FALSE(fs::exists(data() / (std::string(name) + ".2"))) << "one file before, no more";
    }
    // The newest record is in the file, the ones before it run on into the one before.
    const std::string records = testfiles::ReadBytes(data() / "analytics.jsonl");
    EXPECT_NE(records.find(zeros + "400\""), std::string::npos);
    const std::string older = testfiles::ReadBytes(data() / "analytics.jsonl.1");
    ASSERT_FALSE(older.empty());
    EXPECT_EQ(older.back(), '\n') << "a record is never split between the files";
    for (size_t at = 0, next; at < older.size(); at = next + 1) {
      next = older.find('\n', at);
      ASSERT_NE(next, std::string::npos);
      EXPECT_FALSE(json::parse(older.substr(at, next - at), nullptr, false).is_discarded());
    }
  }
}

}  // namespace
