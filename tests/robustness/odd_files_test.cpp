// What the real binary does when something other than a plain file of its own stands where it keeps
// the progress store, its log and index, the folder's lock or its log: it stops with its own status
// and a message naming the file and what it is, and writes through none of it (a link to a file
// elsewhere, a named pipe that would hang a read, a device that never ends, a folder, a second name of
// another file).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/instance_lock.h"
#include "tests/common/file_bytes.h"
#include "tests/common/game_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testproc::GameProcess;

class OddFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testproc::FreshTestDir("ps_odd_files_");
    fs::create_directories(data());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path data() const { return dir_ / "data"; }
  fs::path outside() const { return dir_ / "outside.txt"; }
  std::vector<std::string> Args() const {
    return {"--headless", "--seed", "1", "--data-dir", data().string(), "--script", "-"};
  }
  fs::path dir_;
};

constexpr const char* kOutsideBytes = "a file of the player's, outside the game's folder\n";

TEST_F(OddFiles, WhatIsNotAPlainFileOfTheGamesOwnIsRefusedAndNothingIsWrittenThroughIt) {
  struct Case {
    const char* what;
    const char* file;  // in the data folder
    const char* says;  // what the message calls it
    std::function<void(const fs::path& at, const fs::path& outside)> make;
    bool needsRoot = false;
  };
  auto link = [](const fs::path& at, const fs::path& target) { fs::create_symlink(target, at); };
  auto pipe = [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); };
  auto folder = [](const fs::path& at, const fs::path&) { fs::create_directory(at); };
  auto second = [](const fs::path& at, const fs::path& outside) { fs::create_hard_link(outside, at); };
  auto zeroDevice = [](const fs::path& at, const fs::path&) {
    ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0644, makedev(1, 5)), 0);  // the same device as /dev/zero
  };
  const std::vector<Case> cases = {
      {"the store a link to a file elsewhere", "progress.db", "a symbolic link", link},
      {"the store a named pipe", "progress.db", "a named pipe", pipe},
      {"the store a folder", "progress.db", "a folder", folder},
      {"the store a second name of a file elsewhere", "progress.db", "hard link", second},
      {"the store's log a link to a file elsewhere", "progress.db-wal", "a symbolic link", link},
      {"the store's log a folder", "progress.db-wal", "a folder", folder},
      {"the store's index a link to /dev/zero", "progress.db-shm", "a symbolic link",
       [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }},
      {"the store's index a device", "progress.db-shm", "a device", zeroDevice, true},
      {"the store's index a named pipe", "progress.db-shm", "a named pipe", pipe},
      {"the lock a link to a file elsewhere", "pixelshot.lock", "a symbolic link", link},
      {"the lock a folder", "pixelshot.lock", "a folder", folder},
      {"the lock a named pipe", "pixelshot.lock", "a named pipe", pipe},
      {"the lock a second name of a file elsewhere", "pixelshot.lock", "hard link", second},
      {"the log a link to a file elsewhere", "pixelshot.log", "a symbolic link", link},
      {"the log a named pipe", "pixelshot.log", "a named pipe", pipe},
      {"the log a second name of a file elsewhere", "pixelshot.log", "hard link", second},
      {"the log a device", "pixelshot.log", "a device", zeroDevice, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && geteuid() != 0) {
      std::printf("note: only root makes device nodes; \"%s\" is not checked\n", c.what);
      continue;
    }
    fs::remove_all(data());
    fs::create_directories(data());
    testfiles::WriteBytes(outside(), kOutsideBytes);
    const fs::path at = data() / c.file;
    c.make(at, outside());

    GameProcess game(Args(), dir_, "game");
    ASSERT_TRUE(game.started());
    game.Send("call UserData.SetGold \"4321\"\nquit\n");
    game.CloseInput();
    EXPECT_EQ(game.Wait(30), app::kStatusOddFile) << "(-1: it hung or crashed) " << game.Errors();
    EXPECT_TRUE(game.Replies().empty()) << "it stops before the first line";
    const std::string err = game.Errors();
    EXPECT_NE(err.find(at.string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(testfiles::ReadBytes(outside()), kOutsideBytes) << "nothing went through to the file elsewhere";
    if (std::string(c.file) != "progress.db") {
      EXPECT_FALSE(fs::exists(data() / "progress.db")) << "no store was begun beside it";
    }
  }
}

// A lock file the game did not write (its text is not a process number) is used as the lock, but it
// is never emptied or written.
TEST_F(OddFiles, ALockFileOfSomeoneElsesIsNeverOverwritten) {
  const std::string foreign = "notes kept here by the player\nsecond line\n";
  testfiles::WriteBytes(data() / "pixelshot.lock", foreign);
  GameProcess game(Args(), dir_, "game");
  ASSERT_TRUE(game.started());
  game.Send("call UserData.GetGold\nquit\n");
  game.CloseInput();
  EXPECT_EQ(game.Wait(60), 0) << game.Errors();
  EXPECT_EQ(testfiles::ReadBytes(data() / "pixelshot.lock"), foreign);

  // Its own lock file it writes its number into, for the message of a second game.
  fs::remove(data() / "pixelshot.lock");
  GameProcess first(Args(), dir_, "first");
  first.Send("state\n");
  ASSERT_TRUE(first.WaitForReplies(1, 60)) << first.Errors();
  GameProcess second(Args(), dir_, "second");
  second.CloseInput();
  EXPECT_EQ(second.Wait(60), app::kStatusFolderInUse) << second.Errors();
  EXPECT_NE(second.Errors().find("process "), std::string::npos) << second.Errors();
  first.Send("quit\n");
  first.CloseInput();
  EXPECT_EQ(first.Wait(60), 0) << first.Errors();
}

}  // namespace
