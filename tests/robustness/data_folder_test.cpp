// The data folder on the real binary: one game at a time (a second one says so and stops, or plays on
// a throw-away copy when asked), and a folder the game cannot write to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"
#include "tests/common/file_bytes.h"
#include "tests/common/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testproc::GameProcess;

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testproc::FreshTestDir("ps_data_folder_");
    fs::create_directories(data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path data() const { return dir_ / "data"; }
  std::vector<std::string> Args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> a = {"--headless", "--seed", "1", "--data-dir", data().string(), "--script", "-"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  // The value of `call ...` replies in order.
  static std::vector<json> Results(const GameProcess& g) {
    std::vector<json> out;
    for (const auto& l : g.Replies()) out.push_back(json::parse(l, nullptr, false).value("result", json()));
    return out;
  }
  fs::path dir_;
};

TEST_F(DataFolder, ASecondGameOnTheSameFolderStopsOrPlaysOnACopy) {
  GameProcess first(Args(), dir_, "first");
  ASSERT_TRUE(first.started());
  first.Send("call UserData.SetGold \"4321\"\ncall UserData.GetGold\n");
  ASSERT_TRUE(first.WaitForReplies(2, 60)) << first.Errors();

  // Refused: its own status and a message naming the folder; nothing of the first game's is touched.
  {
    GameProcess second(Args(), dir_, "second");
    second.Send("call UserData.SetGold \"1\"\nquit\n");
    second.CloseInput();
    EXPECT_EQ(second.Wait(60), 5);
    EXPECT_NE(second.Errors().find("is in use by another game"), std::string::npos) << second.Errors();
    EXPECT_NE(second.Errors().find(data().string()), std::string::npos) << second.Errors();
    EXPECT_TRUE(second.Replies().empty());
  }
  // On a copy: it starts from the first game's progress, and what it stores stays in the copy.
  {
    GameProcess copy(Args({"--copy-if-busy"}), dir_, "copy");
    copy.Send("call UserData.GetGold\ncall UserData.SetGold \"7\"\ncall UserData.GetGold\nquit\n");
    copy.CloseInput();
    EXPECT_EQ(copy.Wait(60), 0) << copy.Errors();
    EXPECT_NE(copy.Errors().find("throw-away copy"), std::string::npos) << copy.Errors();
    EXPECT_EQ(Results(copy), (std::vector<json>{"4321", nullptr, "7", nullptr}));
  }
  first.Send("call UserData.GetGold\nquit\n");
  first.CloseInput();
  EXPECT_EQ(first.Wait(60), 0) << first.Errors();
  auto results = Results(first);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[2], "4321") << "the other games changed nothing";
  // Once the first game has ended the folder is free again.
  GameProcess later(Args(), dir_, "later");
  later.Send("call UserData.GetGold\nquit\n");
  later.CloseInput();
  EXPECT_EQ(later.Wait(60), 0) << later.Errors();
  EXPECT_EQ(Results(later), (std::vector<json>{"4321", nullptr}));
  // A killed game lets the folder go too.
  {
    GameProcess killed(Args(), dir_, "killed");
    killed.Send("state\n");
    ASSERT_TRUE(killed.WaitForReplies(1, 60));
    killed.Signal(SIGKILL);
    killed.Wait(20);
  }
  GameProcess after(Args(), dir_, "after");
  after.Send("quit\n");
  after.CloseInput();
  EXPECT_EQ(after.Wait(60), 0) << after.Errors();
}

// A progress file the game cannot write (here its header forbids writing, which holds even for root):
// the player's gold is shown, the game plays on in memory, the notice is shown once, and the file is
// left as it was.
TEST_F(DataFolder, ProgressThatCannotBeSavedIsShownAndThePlayerIsTold) {
  {
    GameProcess setup(Args(), dir_, "setup");
    setup.Send("call UserData.SetGold \"5000\"\nquit\n");
    setup.CloseInput();
    ASSERT_EQ(setup.Wait(60), 0) << setup.Errors();
  }
  const fs::path db = data() / "progress.db";
  std::string bytes = testfiles::ReadBytes(db);
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;  // the file format's write version: a version this SQLite may read but not write
  testfiles::WriteBytes(db, bytes);

  GameProcess game(Args(), dir_, "game");
  game.Send("saving\nframes 1\nwait 1\nstate\nsaving\ncall UserData.AddGold \"100\"\ncall UserData.GetGold\nquit\n");
  game.CloseInput();
  ASSERT_EQ(game.Wait(120), 0) << game.Errors();
  auto replies = game.Replies();
  ASSERT_EQ(replies.size(), 8u);
  json before = json::parse(replies[0]), saving = json::parse(replies[4]);
  EXPECT_EQ(json::parse(replies[3])["state"]["gold"], "5000") << "the stored progress is read";
  EXPECT_EQ(before["notice_shown"], false) << "the notice comes with the game's first frame";
  EXPECT_EQ(saving["saved"], false);
  EXPECT_NE(saving["problem"].get<std::string>().find("cannot be written"), std::string::npos) << saving.dump();
  EXPECT_EQ(saving["notice_shown"], true);
  EXPECT_EQ(json::parse(replies[6])["result"], "5100") << "play goes on in memory";
  const std::string log = testfiles::ReadBytes(data() / "pixelshot.log");
  EXPECT_NE(log.find("will not be saved"), std::string::npos) << log;
  EXPECT_EQ(testfiles::ReadBytes(db), bytes) << "the file is left as it was";
}

}  // namespace
