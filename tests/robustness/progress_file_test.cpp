// The real binary on a damaged progress file: the game starts (status 0) on a fresh store, the damaged
// file is moved aside byte for byte as "progress.db.corrupt-<time>" and never deleted, the log says
// so, and what the fresh store is given is there on the next start. A file the store can use as it is
// (empty, or a database that merely lacks the store's table) keeps everything it held.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/instance_lock.h"
#include "platform/store/settings_store.h"
#include "tests/common/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using testfiles::RandomBytes;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// Opens the file with SQLite directly, bypassing the game's store, and creates it when absent.
// That lets a case build a database in a layout the store never writes. An ASSERT here returns
// from this helper only, so the calling test goes on.
void Exec(const fs::path& db, const char* sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(h);
}

// Gives -1 when the file cannot be opened or the table is absent, so a lost table is told apart
// from an empty one, which gives 0. Opening read-only keeps the check from creating the file it
// looks for.
int CountRows(const fs::path& db, const char* table) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return -1;
  sqlite3_stmt* s = nullptr;
  std::string sql = std::string("SELECT count(*) FROM ") + table;
  int n = -1;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    n = sqlite3_column_int(s, 0);
  // The statement has to go first: sqlite3_close refuses to close a connection that still has one.
  // Finalizing a null statement, as after a failed prepare, does nothing.
  sqlite3_finalize(s);
  sqlite3_close(h);
  return n;
}

// A progress file written by the game's own store: gold 4321 and `extra` keys besides.
void GoodProgress(const fs::path& file, int extra) {
  auto store = eng::SettingsStore::Open(file.string());
  // A store that is not persistent would leave no usable file for the caller to damage or reopen.
  ASSERT_TRUE(store->IsPersistent());
  store->SetString("Gold", "4321");
  // The count sets the size: 400 keys hold 16,000 bytes of values, enough to spread over several
  // database pages, while 10 keys hold just 400.
  for (int i = 0; i < extra; ++i) store->SetString("note_" + std::to_string(i), std::string(40, 'x'));
}

struct GameRun {
  int status = -1;
  std::vector<std::string> replies;
  std::string log;
};

// The game, headless, on `data`, running `script`.
GameRun RunGame(const fs::path& data, const std::string& script) {
  // The script and the captured output sit beside the data folder, not in it, so the folder holds
  // only what the case and the game put there. Each run overwrites both.
  fs::path file = data.parent_path() / "script.txt";
  WriteBytes(file, script);
  std::string cmd = std::string("'") + PIXELSHOT_BINARY + "' --headless --seed 1 --data-dir '" + data.string() +
                    "' --script '" + file.string() + "' >'" + (data.parent_path() / "out").string() + "' 2>/dev/null";
  GameRun r;
  int raw = std::system(cmd.c_str());
  // std::system gives a wait status, not the exit code: on Linux an exit code of 1 arrives as 256.
  // Anything but a normal exit becomes -1, which no test accepts.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream out(data.parent_path() / "out");
  for (std::string line; std::getline(out, line);) r.replies.push_back(line);
  r.log = ReadBytes(data / "pixelshot.log");
  return r;
}

std::string Gold(const std::string& stateReply) {
  std::smatch m;
  static const std::regex re("\"gold\":\"([^\"]*)\"");
  return std::regex_search(stateReply, m, re) ? m[1].str() : "<none>";
}

// The progress files moved aside (their side files, the log and its index, go along with them).
std::vector<fs::path> Aside(const fs::path& data) {
  std::vector<fs::path> out;
  // The pattern must cover the whole name: progress.db.corrupt-12345678-123456 counts, and so does
  // the same name ending in -2, but one ending in -wal does not.
  static const std::regex mainFile("progress\\.db\\.corrupt-[0-9]{8}-[0-9]{6}(-[0-9]+)?");
  for (const auto& e : fs::directory_iterator(data))
    if (std::regex_match(e.path().filename().string(), mainFile)) out.push_back(e.path());
  return out;
}

class ProgressFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver the caller has already chosen. The game inherits these
    // variables through std::system.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string tmpl = (fs::temp_directory_path() / "ps-progress-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the folder's real name is in tmpl only after this
    // call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // An empty data folder for one case.
  fs::path FreshDataFolder() const {
    fs::path data = root_ / "data";
    // Cases of one test share this path. Without the wipe, a file moved aside in one case would be
    // counted in the next.
    fs::remove_all(data);
    fs::create_directories(data);
    return data;
  }
  fs::path root_;
};

TEST_F(ProgressFile, ADamagedFileIsMovedAsideAsItWasAndTheGameStartsFresh) {
  struct Damage {
    const char* what;
    std::function<void(const fs::path& db)> make;
  };
  const std::vector<Damage> cases = {
      {"random bytes", [](const fs::path& db) { WriteBytes(db, RandomBytes(8192, 21)); }},
      {"a text file", [](const fs::path& db) { WriteBytes(db, "Gold=4321\nkey=3\n"); }},
      {"a progress file cut in half",
       [](const fs::path& db) {
         GoodProgress(db, 400);
         // The cut leaves the header at the start intact, so the file still looks like a database
         // but lacks its later pages.
         fs::resize_file(db, fs::file_size(db) / 2);
       }},
      {"a progress file with a page overwritten",
       [](const fs::path& db) {
         GoodProgress(db, 400);
         std::string bytes = ReadBytes(db);
         // Equal lengths go out and in, so the file keeps its size as long as 4096 bytes follow
         // the middle. The header is not touched.
         bytes.replace(bytes.size() / 2, 4096, RandomBytes(4096, 22));
         WriteBytes(db, bytes);
       }},
      {"a database whose prefs table has another layout",
       [](const fs::path& db) {
         // This is a sound SQLite file, yet it counts as damaged because its prefs table has other
         // columns. A file with no prefs table at all is used as it is, as the next test shows.
         Exec(db, "CREATE TABLE prefs (name TEXT, value BLOB); INSERT INTO prefs VALUES ('Gold', 4321)");
       }},
      {"a picture under its name",
       [](const fs::path& db) { fs::copy_file(fs::path(PIXELSHOT_SOURCE_ASSETS) / "Maps/start_1_apple.png", db); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = FreshDataFolder();
    const fs::path db = data / "progress.db";
    c.make(db);
    // Read before the game runs, since the game then moves this file and puts a new one under its
    // name.
    const std::string before = ReadBytes(db);

    // The state line comes before the set, so the first reply shows the gold the store started
    // with and not the 77.
    GameRun first = RunGame(data, "state\nprefs set Gold \"77\"\nquit\n");
    ASSERT_EQ(first.status, 0);
    ASSERT_GE(first.replies.size(), 2u);
    EXPECT_EQ(Gold(first.replies[0]), "1000") << "a fresh store: the starting gold";
    auto aside = Aside(data);
    ASSERT_EQ(aside.size(), 1u) << "moved aside, once";
    EXPECT_TRUE(ReadBytes(aside[0]) == before) << "byte for byte";
    EXPECT_NE(first.log.find(db.string() + " is damaged"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("moved it to " + aside[0].string()), std::string::npos) << first.log;

    // A second process on the same folder proves that 77 reached the disk: 1000 here would mean
    // another fresh store.
    GameRun second = RunGame(data, "state\nquit\n");
    ASSERT_EQ(second.status, 0);
    ASSERT_GE(second.replies.size(), 1u);
    EXPECT_EQ(Gold(second.replies[0]), "77") << "the fresh store keeps what it is given";
    EXPECT_EQ(Aside(data).size(), 1u) << "nothing more moved";
    EXPECT_TRUE(ReadBytes(aside[0]) == before) << "and the damaged file is still there as it was";
  }
}

TEST_F(ProgressFile, AFileTheStoreCanUseLosesNothing) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& db)> make;
    const char* gold;  // what the first start reads
    // Runs after both game runs. It may be null, and calling an empty std::function would throw,
    // hence the test before the call.
    std::function<void(const fs::path& db)> check;
  };
  const std::vector<Case> cases = {
      {"an empty file", [](const fs::path& db) { WriteBytes(db, ""); }, "1000", nullptr},
      {"a database without the store's table",
       [](const fs::path& db) {
         Exec(db, "CREATE TABLE scores (level INTEGER, stars INTEGER); INSERT INTO scores VALUES (1, 3), (2, 2)");
       },
       "1000", [](const fs::path& db) { EXPECT_EQ(CountRows(db, "scores"), 2) << "the other table is kept"; }},
      {"a good file with a damaged log beside it",
       [](const fs::path& db) {
         GoodProgress(db, 10);
         // SQLite ignores a write-ahead log whose header is not valid, so the gold must still come
         // from the main file.
         WriteBytes(db.string() + "-wal", RandomBytes(4096, 23));
       },
       "4321", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = FreshDataFolder();
    const fs::path db = data / "progress.db";
    c.make(db);
    GameRun first = RunGame(data, "state\nprefs set Gold \"77\"\nquit\n");
    ASSERT_EQ(first.status, 0);
    ASSERT_GE(first.replies.size(), 2u);
    EXPECT_EQ(Gold(first.replies[0]), c.gold);
    EXPECT_TRUE(Aside(data).empty());
    EXPECT_EQ(first.log.find("is damaged"), std::string::npos) << first.log;
    GameRun second = RunGame(data, "state\nquit\n");
    ASSERT_GE(second.replies.size(), 1u);
    EXPECT_EQ(Gold(second.replies[0]), "77");
    if (c.check) c.check(db);
  }
}

// A folder where the progress file belongs is no progress file: the game leaves it alone and stops
// with its own status before it plays (OddFiles has the message and the other odd things).
TEST_F(ProgressFile, AFolderInTheFilesPlaceIsLeftAloneAndTheGameStopsWithItsStatus) {
  fs::path data = root_ / "data";
  fs::create_directories(data / "progress.db");
  WriteBytes(data / "progress.db" / "keep.txt", "mine");
  GameRun r = RunGame(data, "state\nprefs set Gold \"77\"\nprefs get Gold\nquit\n");
  EXPECT_EQ(r.status, app::kStatusOddFile);
  EXPECT_TRUE(r.replies.empty());
  EXPECT_EQ(ReadBytes(data / "progress.db" / "keep.txt"), "mine");
  EXPECT_TRUE(Aside(data).empty());
}

}  // namespace
