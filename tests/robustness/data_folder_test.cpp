// The data folder on the real binary: one game at a time (a second one says so and stops, or plays on
// a throw-away copy when asked), however the lock is made hard to take; a folder the game cannot
// write to, or one that changes under the running game: "saved" is said only of what is on disk.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/instance_lock.h"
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
  // Sends `lines` (one command each) to a running game and gives their replies once all have come.
  static std::vector<json> Talk(GameProcess& g, const std::string& lines) {
    const size_t before = g.Replies().size();
    const size_t n = static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
    g.Send(lines);
    std::vector<json> out;
    EXPECT_TRUE(g.WaitForReplies(before + n, 60)) << g.Errors();
    auto all = g.Replies();
    for (size_t i = before; i < all.size(); ++i) out.push_back(json::parse(all[i], nullptr, false));
    return out;
  }
  // What a new game on the folder (after the one before has ended) answers to `calls`.
  std::vector<json> NextGame(const std::string& calls) {
    GameProcess next(Args(), dir_, "next");
    next.Send(calls + "quit\n");
    next.CloseInput();
    EXPECT_EQ(next.Wait(60), 0) << next.Errors();
    auto r = Results(next);
    r.pop_back();  // quit's
    return r;
  }
  fs::path dir_;
};

// A store file of someone else's at `path` holding only `gold`.
void MakeStoreFile(const fs::path& path, const std::string& gold) {
  auto store = eng::SettingsStore::Open(path.string());
  store->SetString("Gold", gold);
}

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

// A data folder that is a plain file (or lies under one) is no folder in use by another game: its
// own message and status, and the file is left as it was.
TEST_F(DataFolder, ADataFolderThatIsAFileHasItsOwnMessageAndStatus) {
  const fs::path file = dir_ / "notafolder";
  testfiles::WriteBytes(file, "a file of the player's\n");
  for (const fs::path& folder : {file, file / "sub"}) {
    SCOPED_TRACE(folder.string());
    GameProcess game({"--headless", "--data-dir", folder.string(), "--script", "-"}, dir_, "game");
    game.CloseInput();
    EXPECT_EQ(game.Wait(60), app::kStatusFolderIsFile) << game.Errors();
    EXPECT_EQ(game.Errors().find("in use"), std::string::npos) << game.Errors();
    EXPECT_NE(game.Errors().find("is a file, not a folder"), std::string::npos) << game.Errors();
    EXPECT_NE(game.Errors().find(file.string()), std::string::npos) << game.Errors();
    EXPECT_EQ(testfiles::ReadBytes(file), "a file of the player's\n");
  }
}

// The lock holds however hard it is to take: a lock file the player may only read, a folder the
// player may only read (no lock file can be made there), or both. A second game is refused each time.
TEST_F(DataFolder, TheLockCannotBeSidestepped) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data)> make;
  };
  const std::vector<Case> cases = {
      {"a read-only lock file",
       [](const fs::path& d) {
         testfiles::WriteBytes(d / "pixelshot.lock", "");
         testproc::GiveToOrdinaryUser(d);
         fs::permissions(d / "pixelshot.lock", fs::perms(0444));
       }},
      {"a read-only folder without a lock file",
       [](const fs::path& d) {
         testproc::GiveToOrdinaryUser(d);
         fs::permissions(d, fs::perms(0555));
       }},
      {"a read-only folder with a read-only lock file",
       [](const fs::path& d) {
         testfiles::WriteBytes(d / "pixelshot.lock", "");
         testproc::GiveToOrdinaryUser(d);
         fs::permissions(d / "pixelshot.lock", fs::perms(0444));
         fs::permissions(d, fs::perms(0555));
       }},
  };
  const testproc::Launch player{true};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(data(), fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(data());
    fs::create_directories(data());
    c.make(data());
    GameProcess first(Args(), dir_, "first", player);
    first.Send("state\n");
    ASSERT_TRUE(first.WaitForReplies(1, 60)) << first.Errors();
    GameProcess second(Args(), dir_, "second", player);
    second.Send("state\nquit\n");
    second.CloseInput();
    EXPECT_EQ(second.Wait(60), app::kStatusFolderInUse) << second.Errors();
    EXPECT_NE(second.Errors().find("is in use by another game"), std::string::npos) << second.Errors();
    first.Send("quit\n");
    first.CloseInput();
    EXPECT_EQ(first.Wait(60), 0) << first.Errors();
  }
}

// A new player on a folder that cannot be written: nothing can be saved, and the player is told, as a
// returning player is.
TEST_F(DataFolder, ANewPlayerOnAFolderThatCannotBeWrittenIsTold) {
  testproc::GiveToOrdinaryUser(data());
  fs::permissions(data(), fs::perms(0555));
  GameProcess game(Args(), dir_, "game", testproc::Launch{true});
  auto r = Talk(game, "frames 2\nsaving\n");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1]["saved"], false) << r[1].dump();
  EXPECT_NE(r[1]["problem"].get<std::string>(), "") << r[1].dump();
  EXPECT_EQ(r[1]["notice_shown"], true) << r[1].dump();
  game.Send("quit\n");
  game.CloseInput();
  EXPECT_EQ(game.Wait(60), 0) << game.Errors();
  EXPECT_FALSE(fs::exists(data() / "progress.db"));
}

// The folder removed while the game runs: at the next level's end the game makes it again and saves
// everything it holds there, so the next game finds the player's progress.
TEST_F(DataFolder, AFolderRemovedDuringPlayIsMadeAgainWithEverythingInIt) {
  GameProcess game(Args(), dir_, "game");
  Talk(game, "call UserData.SetGold \"4321\"\ncall UserData.AddKey 1\n");
  fs::remove_all(data());
  auto r = Talk(game,
                "call UserData.AddGold \"100\"\ncall UserData.SetRecentLevel 2\nsaving\n"
                "call UserData.AddGold \"5\"\n");
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2]["saved"], true) << r[2].dump();
  game.Send("quit\n");
  game.CloseInput();
  EXPECT_EQ(game.Wait(60), 0) << game.Errors();
  // The keys were stored before the folder went: they are in the new file too.
  EXPECT_EQ(NextGame("call UserData.GetGold\ncall UserData.GetKey\n"), (std::vector<json>{"4426", 2}));
}

// The progress file replaced by another (a rename over it) while the game runs: the game does not
// write over the new file; at the next level's end it says that progress is no longer saved, and the
// player is told.
TEST_F(DataFolder, AProgressFileReplacedDuringPlayIsLeftAloneAndThePlayerIsTold) {
  GameProcess game(Args(), dir_, "game");
  Talk(game, "call UserData.SetGold \"4321\"\nframes 2\n");
  MakeStoreFile(dir_ / "other.db", "17");
  fs::rename(dir_ / "other.db", data() / "progress.db");
  const std::string replaced = testfiles::ReadBytes(data() / "progress.db");
  auto r = Talk(game, "call UserData.AddGold \"100\"\ncall UserData.SetRecentLevel 2\nsaving\nframes 2\nsaving\n");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[2]["saved"], false) << r[2].dump();
  EXPECT_NE(r[2]["problem"].get<std::string>().find("replaced"), std::string::npos) << r[2].dump();
  EXPECT_EQ(r[4]["notice_shown"], true) << r[4].dump();
  EXPECT_EQ(r[4]["notice"], "txt_progress_replaced") << "the notice says what happened";
  game.Send("call UserData.GetGold\nquit\n");
  game.CloseInput();
  EXPECT_EQ(game.Wait(60), 0) << game.Errors();
  EXPECT_EQ(Results(game).back(), nullptr);
  EXPECT_EQ(Results(game)[Results(game).size() - 2], "4421") << "the game plays on with what it holds";
  EXPECT_TRUE(testfiles::ReadBytes(data() / "progress.db") == replaced) << "the new file is not written";
}

// A disk that is full when the game starts: the progress is kept in memory and the player is told;
// once there is room again, the next level's end saves everything, and nothing of the session is
// lost. (A small tmpfs is the full disk, so this needs root.)
TEST_F(DataFolder, ADiskFullAtStartIsWrittenOnceThereIsRoomAgain) {
  if (geteuid() != 0) GTEST_SKIP() << "a small tmpfs stands for the full disk, and only root mounts one";
  ASSERT_EQ(mount("tmpfs", data().c_str(), "tmpfs", 0, "size=256k"), 0) << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{data()};
  {
    std::ofstream filler(data() / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  GameProcess game(Args(), dir_, "game");
  auto r = Talk(game, "frames 2\nsaving\ncall UserData.SetGold \"777\"\n");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1]["saved"], false) << r[1].dump();
  EXPECT_EQ(r[1]["notice_shown"], true) << r[1].dump();
  EXPECT_EQ(r[1]["notice"], "txt_progress_not_saved") << r[1].dump();
  fs::remove(data() / "filler");
  r = Talk(game, "call UserData.AddKey 1\ncall UserData.SetRecentLevel 2\nsaving\nframes 2\nsaving\n");
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[2]["saved"], true) << r[2].dump();
  EXPECT_EQ(r[4]["notice"], "txt_progress_saved_again") << "the player is told that saving is back";
  game.Send("quit\n");
  game.CloseInput();
  EXPECT_EQ(game.Wait(60), 0) << game.Errors();
  EXPECT_EQ(NextGame("call UserData.GetGold\ncall UserData.GetKey\n"), (std::vector<json>{"777", 2}))
      << "what was played while the disk was full is kept";
}

// A try-out weapon's use time runs down with the wall clock, but a clock set back, or one that jumps
// far ahead, never spends it: runs on the same folder, some with the clock set by the driver. (A run a
// year back, then a normal run, used to drain it to 0.)
TEST_F(DataFolder, AClockSetBackOrFarAheadNeverSpendsUseTime) {
  const int kWeapon = 19;  // a try-out weapon of 300 s in the shipped table
  auto moment = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d-%H:%M:%S", &tm);
    return std::string(buf);
  };
  const std::time_t now = std::time(nullptr), year = 365 * 24 * 3600;
  const std::string get = "call UserData.RefreshWeaponUseTime " + std::to_string(kWeapon) +
                          "\ncall UserData.GetWeaponUseTime " + std::to_string(kWeapon) + "\n";
  const std::string obtain = "call UserData.AddWeapon " + std::to_string(kWeapon) + " 1\n";
  const std::string play10 = "call UserData.SubWeaponUseTime " + std::to_string(kWeapon) + " 10\n";
  struct Case {
    const char* what;
    std::vector<std::string> runs;  // one script per run, in order
    int lo, hi;                     // the use time the last run reads
  };
  const std::vector<Case> cases = {
      {"obtained, then a run a year back that plays 10 s, then a normal run",
       {obtain, "clock " + moment(now - year) + "\n" + get + play10, get},
       280,
       290},
      {"obtained in a run a year back, then a normal run",
       {"clock " + moment(now - year) + "\n" + obtain, get},
       300,
       300},
      {"the clock a year ahead during a run", {obtain + "clock " + moment(now + year) + "\n" + get}, 300, 300},
      {"a run a year ahead, then a normal run", {obtain, "clock " + moment(now + year) + "\n" + get, get}, 290, 300},
      {"time that really passed is spent", {"clock " + moment(now - 100) + "\n" + obtain, get}, 185, 201},
      {"a long absence uses it up", {"clock " + moment(now - 7200) + "\n" + obtain, get}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data());
    fs::create_directories(data());
    std::vector<json> results;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      GameProcess game(Args(), dir_, "run" + std::to_string(i));
      game.Send(c.runs[i] + "quit\n");
      game.CloseInput();
      ASSERT_EQ(game.Wait(60), 0) << game.Errors();
      results = Results(game);
    }
    ASSERT_GE(results.size(), 3u);
    const json left = results[results.size() - 2];
    ASSERT_TRUE(left.is_number()) << left.dump();
    EXPECT_GE(left.get<int>(), c.lo);
    EXPECT_LE(left.get<int>(), c.hi);
  }
}

}  // namespace
