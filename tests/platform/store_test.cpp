/*
 * Puts the settings store through ordinary use, damage, refused permissions, full disks and kills,
 * and checks what it returns, what it logs and what is left on disk. Values go in through a
 * SettingsStore or the process-wide Prefs and are read back from the same store, from a reopened
 * one or through a separate SQLite connection. Table-driven tests that need a new folder for each
 * case call TearDown and SetUp themselves, prepare the files, open the store and compare file
 * bytes before and after. Kills, size limits and dropped privileges are confined to forked
 * children, which report back through a pipe or their exit status.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "progress/user_data.h"
#include "tests/common/file_bytes.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using testfiles::RandomBytes;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

// A second, independent connection to a store's file: what is really on disk.
class RawDb {
 public:
  // The file is created when missing, which the case with another table layout uses to build its
  // database; no table is made here. The check is an EXPECT because a constructor cannot hold an
  // ASSERT, which returns from the function.
  explicit RawDb(const std::string& path) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
  }
  // SQLite can hand out a handle even when opening failed, and closing a null one does nothing, so
  // the call needs no condition.
  ~RawDb() { sqlite3_close_v2(db_); }
  // A copy would close the same handle a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const char* sql) {
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &err), SQLITE_OK) << sql << ": " << (err ? err : "");
    // SQLite allocates the message and leaves freeing it to the caller; after a success it is null
    // and this does nothing.
    sqlite3_free(err);
  }
  int Count() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &s, nullptr);
    // Without a `prefs` table the prepare leaves the statement null, the step fails and the result
    // is -1, so a missing table cannot pass for an empty one, which counts 0.
    int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
  }
  // The stored text of `key` (an int is read as its decimal text); nullopt when absent.
  std::optional<std::string> Value(const std::string& key) {
    sqlite3_stmt* s = nullptr;
    // coalesce takes the integer column unless it is NULL, then the text. A stored 0 is not NULL,
    // so it comes back as "0" and not as absent.
    sqlite3_prepare_v2(db_, "SELECT coalesce(int_value, text_value) FROM prefs WHERE key = ?", -1, &s, nullptr);
    // The key is bound with its length, so an empty key or unusual characters need no quoting;
    // SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> v;
    if (sqlite3_step(s) == SQLITE_ROW)
      v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                      static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    sqlite3_finalize(s);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A fresh folder per test (the case tables' setup lambdas reach into it, so it is all public).
class StoreTest : public ::testing::Test {
 public:
  // mkdtemp fills in the X's inside the string itself, so it needs the writable buffer. Tests with
  // several cases call this again after TearDown, and `dir_` and `path_` then name a new folder.
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pixelshot-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/prefs.db";
  }
  // Also called in the middle of tests, between cases. Prefs is closed first, so the process-wide
  // store no longer holds a file in the folder about to go.
  void TearDown() override {
    Prefs::Close();
    std::error_code ec;
    // Cases leave folders at 0555 and files at 0. The top folder gets its rights back first, since
    // its entries cannot be removed without write permission on it. Errors go into `ec`, because a
    // case may already have removed the folder.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  // Matches the mark anywhere in the name, so side files moved along with a damaged store are
  // listed too; a caller that wants the main file has to filter.
  std::vector<std::string> CorruptFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    return out;
  }
  // A real store file holding `n` texts, closed so that everything is in the main file.
  void MakeDatabase(int n) {
    // The store closes when it goes out of scope at the end. Texts are 100 equal letters that
    // cycle through the alphabet: key_27 holds 'b' a hundred times. With n = 3000 that is 300 000
    // bytes of text, enough for the damage cases to hit pages in use.
    auto store = SettingsStore::Open(path_);
    for (int i = 0; i < n; ++i) store->SetString("key_" + std::to_string(i), std::string(100, 'a' + i % 26));
  }

  std::string dir_;
  std::string path_;
};

// ---------------------------------------------------------------------------------------------------
// Values go in and come out unchanged.

struct StoredValue {
  // The type says which of the two value fields counts; the other keeps its default and is not
  // looked at.
  std::string key;
  PrefType type;
  int i = 0;
  std::string s;
};

// Keys and texts that a careless query would mix up or cut short: "a%_b" would match "aXYb" as a
// LIKE pattern, "Shake" and "shake" differ in case alone, some hold quotes or SQL, one key is
// empty and one text has a zero byte inside. Keys are distinct, so the row count can be compared
// with the number of samples.
const std::vector<StoredValue>& Samples() {
  static const std::vector<StoredValue> samples = {
      {"Gold", PrefType::Text, 0, "1000"},
      {"key", PrefType::Int, 1, ""},
      {"zero", PrefType::Int, 0, ""},
      {"minus one", PrefType::Int, -1, ""},
      {"largest", PrefType::Int, INT_MAX, ""},
      {"smallest", PrefType::Int, INT_MIN, ""},
      {"empty text", PrefType::Text, 0, ""},
      {"", PrefType::Int, 7, ""},
      {"unicode", PrefType::Text, 0, "金币 ✨ Ünïcödé 🎯"},
      {"钥匙_🔑", PrefType::Int, 3, ""},
      {"quotes", PrefType::Text, 0, R"(it's "quoted" \ back\slash)"},
      {"x'); DROP TABLE prefs; --", PrefType::Text, 0, "'; DELETE FROM prefs; --"},
      {"a%_b", PrefType::Int, 5, ""},
      {"aXYb", PrefType::Int, 6, ""},
      {"Shake", PrefType::Int, 1, ""},
      {"shake", PrefType::Int, 0, ""},
      {"UnlockedMap_12_0", PrefType::Int, 1, ""},
      {"line\nbreak", PrefType::Int, 9, ""},
      {"zero byte inside", PrefType::Text, 0, std::string("a\0b", 3)},
      {"long", PrefType::Text, 0, std::string(100000, 'x')},
  };
  return samples;
}

void Put(SettingsStore& store, const StoredValue& v) {
  if (v.type == PrefType::Int)
    store.SetInt(v.key, v.i);
  else
    store.SetString(v.key, v.s);
}

// Also pins down that types are not converted: reading a number as text, or a text as a number,
// gives the caller's default. The key is cut to 40 characters to keep the trace short.
void ExpectHolds(SettingsStore& store, const StoredValue& v) {
  SCOPED_TRACE("key \"" + v.key.substr(0, 40) + "\"");
  EXPECT_TRUE(store.HasKey(v.key));
  EXPECT_EQ(store.TypeOf(v.key), v.type);
  if (v.type == PrefType::Int) {
    // None of the values tested is 42 and none of the texts is "def", so a default returned by
    // mistake cannot look like the stored value.
    EXPECT_EQ(store.GetInt(v.key, 42), v.i);
    EXPECT_EQ(store.GetString(v.key, "def"), "def");
  } else {
    EXPECT_EQ(store.GetString(v.key, "def"), v.s);
    EXPECT_EQ(store.GetInt(v.key, 42), 42);
  }
}

TEST_F(StoreTest, ValuesRoundTripInMemoryOnFileAndAfterReopening) {
  LogCapture log;
  auto memory = SettingsStore::InMemory();
  auto file = SettingsStore::Open(path_);
  ASSERT_TRUE(file->IsPersistent());
  for (auto& v : Samples()) {
    Put(*memory, v);
    Put(*file, v);
  }
  for (SettingsStore* store : {memory.get(), file.get()}) {
    SCOPED_TRACE(store->IsPersistent() ? "file" : "memory");
    for (auto& v : Samples()) ExpectHolds(*store, v);
  }
  // Closed before the reopening, so that the second store has to get the values from the file and
  // not from anything the first one still holds.
  file->Close();

  auto reopened = SettingsStore::Open(path_);
  for (auto& v : Samples()) ExpectHolds(*reopened, v);
  // 20 samples must give exactly 20 rows: no two keys fell together, and the SQL inside a key or
  // text was stored instead of run.
  EXPECT_EQ(RawDb(path_).Count(), static_cast<int>(Samples().size()));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, AbsentKeysReadAsTheDefaultAndReadsWriteNothing) {
  struct Absent {
    const char* key;
    int intDefault;
    const char* textDefault;
  };
  // The defaults differ from case to case and include 10, -1 and INT_MIN, so a store that returned
  // some fixed value for a missing key would be caught.
  const Absent cases[] = {
      {"Gold", 0, "1000"},  {"today", 0, ""},          {"today_Statistic", 0, "2017-1-1"}, {"key", 1, ""},
      {"RateOdds", 10, ""}, {"AwardWeaponID", -1, ""}, {"ContinuousLoginDays", 1, ""},     {"weapon_14", INT_MIN, "x"},
  };
  // Shared by the three kinds of store below: a fresh file, a file holding another key, and
  // memory. The last two reads leave out the default and expect 0 and the empty text.
  auto check = [&](SettingsStore& store) {
    for (auto& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_FALSE(store.HasKey(c.key));
      EXPECT_EQ(store.TypeOf(c.key), PrefType::None);
      EXPECT_EQ(store.GetInt(c.key, c.intDefault), c.intDefault);
      EXPECT_EQ(store.GetString(c.key, c.textDefault), c.textDefault);
      EXPECT_EQ(store.GetInt(c.key), 0);
      EXPECT_EQ(store.GetString(c.key), "");
    }
  };
  {
    SCOPED_TRACE("fresh file");
    auto store = SettingsStore::Open(path_);
    check(*store);
    // Leaves one unrelated row behind, so the next block looks up absent keys in a table that is
    // not empty.
    store->SetInt("other", 1);
  }
  {
    SCOPED_TRACE("file with other keys, read from disk");
    auto store = SettingsStore::Open(path_);
    check(*store);
    check(*store);  // the second time from the cache
  }
  // The one row is "other". A read that stored its default would have added more.
  EXPECT_EQ(RawDb(path_).Count(), 1);
  SCOPED_TRACE("memory");
  check(*SettingsStore::InMemory());
}

TEST_F(StoreTest, AWriteOfTheOtherTypeReplacesTheValue) {
  const std::pair<StoredValue, StoredValue> cases[] = {
      {{"a", PrefType::Int, 5, ""}, {"a", PrefType::Text, 0, "five"}},
      {{"b", PrefType::Text, 0, "1000"}, {"b", PrefType::Int, 1000, ""}},
      {{"c", PrefType::Text, 0, ""}, {"c", PrefType::Int, 0, ""}},
      {{"d", PrefType::Int, 3, ""}, {"d", PrefType::Int, 4, ""}},
      {{"e", PrefType::Text, 0, "old"}, {"e", PrefType::Text, 0, "new"}},
  };
  auto memory = SettingsStore::InMemory();
  auto store = SettingsStore::Open(path_);
  // Both stores see each pair: number to text, text to number, and the same type twice. The check
  // after the second write also asks for the first type, which must now give the default.
  for (auto& [first, second] : cases) {
    for (SettingsStore* s : {memory.get(), store.get()}) {
      Put(*s, first);
      Put(*s, second);
      ExpectHolds(*s, second);
    }
  }
  store.reset();
  auto reopened = SettingsStore::Open(path_);
  for (auto& [first, second] : cases) ExpectHolds(*reopened, second);
  // Five pairs and five rows: the second write replaced the row instead of adding one for the
  // other type.
  EXPECT_EQ(RawDb(path_).Count(), static_cast<int>(std::size(cases)));
}

TEST_F(StoreTest, DeleteKeyAndDeleteAll) {
  LogCapture log;
  for (bool onFile : {false, true}) {
    SCOPED_TRACE(onFile ? "file" : "memory");
    // For memory each call gives a new, empty store, which is why the reopening steps below are
    // limited to the file.
    auto open = [&] { return onFile ? SettingsStore::Open(path_) : SettingsStore::InMemory(); };
    auto store = open();
    for (const char* k : {"read", "unread", "kept", "gone"}) store->SetInt(k, 1);
    if (onFile) store = open();  // "unread" now lives only on disk
    // Brings this one key into the reopened store, so the deletions that follow meet a key already
    // read, one still unread and one that was never stored.
    EXPECT_EQ(store->GetInt("read"), 1);
    store->DeleteKey("read");
    store->DeleteKey("unread");
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("read"));
    EXPECT_FALSE(store->HasKey("unread"));
    EXPECT_EQ(store->GetInt("kept"), 1);
    if (onFile) {
      store = open();
      EXPECT_FALSE(store->HasKey("read"));
      EXPECT_FALSE(store->HasKey("unread"));
      EXPECT_EQ(store->GetInt("kept"), 1);
    }

    // "gone" has not been read since the last reopening, so on file this also shows that rows the
    // store has not looked at are erased.
    store->DeleteAll();
    for (const char* k : {"kept", "gone"}) EXPECT_FALSE(store->HasKey(k)) << k;
    store->SetString("after", "x");
    store->DeleteKey("after");
    // Writing has to work in the same store straight after the erase, and on file this is the one
    // row left at the end.
    store->SetInt("after erase", 2);
    EXPECT_FALSE(store->HasKey("after"));
    EXPECT_EQ(store->GetInt("after erase"), 2);
    if (onFile) {
      store = open();
      EXPECT_FALSE(store->HasKey("kept"));
      EXPECT_FALSE(store->HasKey("after"));
      EXPECT_EQ(store->GetInt("after erase"), 2);
      EXPECT_EQ(RawDb(path_).Count(), 1);
    }
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, EveryWriteIsInTheFileWhenItReturns) {
  auto store = SettingsStore::Open(path_);
  // Opened beside the live store, which stays open throughout. Nothing is flushed or closed
  // between a write and its check, so each value must already be committed when the call returns.
  RawDb disk(path_);
  store->SetInt("key", 2);
  EXPECT_EQ(disk.Value("key"), "2");
  store->SetString("key", "now text");
  EXPECT_EQ(disk.Value("key"), "now text");
  store->SetString("Gold", "1250");
  store->DeleteKey("key");
  // Absent, which is different from an empty text: a deleted key has no row at all.
  EXPECT_EQ(disk.Value("key"), std::nullopt);
  EXPECT_EQ(disk.Value("Gold"), "1250");
  store->DeleteAll();
  EXPECT_EQ(disk.Count(), 0);
}

TEST_F(StoreTest, NestedFoldersAreCreated) {
  // None of the three folders exists yet; opening has to make them before the file can be created.
  std::string nested = dir_ + "/a/b/c/prefs.db";
  auto store = SettingsStore::Open(nested);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->Path(), nested);
  store->SetInt("x", 1);
  EXPECT_TRUE(fs::exists(nested));
}

// ---------------------------------------------------------------------------------------------------
// A write that has returned survives the process being killed.

TEST_F(StoreTest, WritesReportedDoneSurviveSigkill) {
  const int killAfter[] = {150, 400, 900, 1600};  // writes reported before the kill, per round
  std::vector<int> lastReported;
  auto textOf = [](int round, int i) { return "round " + std::to_string(round) + " text " + std::to_string(i); };
  // The round is part of the key, so rows of earlier rounds stay in place and can be checked
  // again. In round 2, write 5 is odd, so key "2_5" holds the number 5 * 7 + 2 = 37; write 6 is
  // the text "round 2 text 6".
  auto keyOf = [](int round, int i) { return std::to_string(round) + "_" + std::to_string(i); };

  for (int round = 0; round < static_cast<int>(std::size(killAfter)); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Output still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      // Opened after the fork, because an SQLite connection must not be carried from one process
      // into another. The parent has no store open here: the previous round's went out of scope.
      auto store = SettingsStore::Open(path_);
      for (int i = 0; i < 1000000; ++i) {
        if (i % 2)
          store->SetInt(keyOf(round, i), i * 7 + round);
        else
          store->SetString(keyOf(round, i), textOf(round, i));
        // Written before the report, so a number in the pipe means that both the value and the
        // counter were returned from.
        store->SetInt("counter", i);
        // Four bytes are written to a pipe in one piece, so the parent never sees half a number. A
        // failed report ends the child with 3, which the signal check below turns into a failure.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      // Should the child run through every write first, it waits here, still alive, for the kill.
      pause();
      _exit(4);
    }
    // The parent has to give up its own writing end; otherwise the draining loop after the kill
    // would wait for an end of file that never comes.
    close(fds[1]);
    int last = -1, got = 0, value = 0;
    // Stops after the round's number of reports, or early if the child dies. The child goes on
    // writing meanwhile, so the kill lands at an arbitrary point of its work.
    while (got < killAfter[round] && read(fds[0], &value, sizeof value) == sizeof value) {
      last = value;
      ++got;
    }
    kill(pid, SIGKILL);
    // Reports already in the pipe are writes that returned too.
    while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that gave up by itself would have exited with a status; the round counts only if the
    // signal ended it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Reports start at 0, so 150 of them mean that the last is at least 149.
    ASSERT_GE(last, killAfter[round] - 1);
    lastReported.push_back(last);

    LogCapture log;
    auto store = SettingsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(log.Lines().empty());
    // At least, not equal: the child may have stored a higher counter and been killed before
    // reporting it.
    EXPECT_GE(store->GetInt("counter", -1), last);
    // Goes back over every round so far, since a later kill must not cost what an earlier run
    // stored. Losses are counted and reported once per round rather than once per key.
    for (int r = 0; r <= round; ++r) {
      int missing = 0;
      for (int i = 0; i <= lastReported[r]; ++i) {
        bool ok = i % 2 ? store->GetInt(keyOf(r, i), -1) == i * 7 + r : store->GetString(keyOf(r, i)) == textOf(r, i);
        if (!ok) ++missing;
      }
      EXPECT_EQ(missing, 0) << "round " << r << ", writes 0.." << lastReported[r];
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Files that are not a usable store.

TEST_F(StoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  // The flag says whether the store must keep the file under another name. It is false for the
  // empty file alone, which SQLite takes as a database with nothing in it yet.
  struct Damage {
    const char* name;
    std::function<void(StoreTest&)> make;
    bool movedAside;
  };
  const Damage cases[] = {
      {"random bytes, with a log beside it",
       [](StoreTest& t) {
         WriteBytes(t.path_, RandomBytes(8192, 1));
         WriteBytes(t.path_ + "-wal", RandomBytes(4096, 2));
       },
       true},
      {"text file", [](StoreTest& t) { WriteBytes(t.path_, "gold=1000\nkey=1\n"); }, true},
      {"database cut in half",
       [](StoreTest& t) {
         t.MakeDatabase(3000);
         // The first half still begins with a proper SQLite header, so the damage is not visible
         // from the file's start.
         fs::resize_file(t.path_, fs::file_size(t.path_) / 2);
       },
       true},
      {"database with overwritten pages",
       [](StoreTest& t) {
         t.MakeDatabase(3000);
         std::string bytes = ReadBytes(t.path_);
         // The noise covers bytes 20 000 to 36 383, so the file has to be longer than that.
         // Replacing the same number of bytes keeps the size, and the file's length gives no hint.
         ASSERT_GT(bytes.size(), 40000u);
         std::string noise = RandomBytes(16384, 3);
         bytes.replace(20000, noise.size(), noise);
         WriteBytes(t.path_, bytes);
       },
       true},
      {"database of another layout",
       [](StoreTest& t) {
         // A sound database whose `prefs` table has other columns. The temporary connection closes
         // at the end of this statement, before the file is renamed into place.
         RawDb(t.path_ + ".tmp").Exec("CREATE TABLE prefs (name TEXT, value BLOB)");
         fs::rename(t.path_ + ".tmp", t.path_);
       },
       true},
      {"empty file", [](StoreTest& t) { WriteBytes(t.path_, ""); }, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Google Test runs these once per test, so the loop calls them itself to give each case an
    // empty folder.
    TearDown();
    SetUp();
    c.make(*this);
    // Read before the store is opened, since opening is what moves the file away.
    std::string before = ReadBytes(path_);
    std::string walBefore = fs::exists(path_ + "-wal") ? ReadBytes(path_ + "-wal") : "";

    LogCapture log;
    auto store = SettingsStore::Open(path_);
    EXPECT_TRUE(store->IsPersistent());
    // Present in the databases made by MakeDatabase, so finding it would mean that the store went
    // on with the damaged content.
    EXPECT_FALSE(store->HasKey("key_1"));
    store->SetInt("key", 3);
    store.reset();
    std::vector<std::string> aside = CorruptFiles();
    if (c.movedAside) {
      // An ASSERT, because the checks below read the first line; exactly one is allowed, even when
      // a log beside the file is moved as well.
      ASSERT_EQ(log.Lines().size(), 1u);
      std::string moved = path_ + ".corrupt-";
      // Side files moved along carry the same mark in their names; this picks the store file
      // itself by refusing the three endings SQLite uses.
      auto isMainFile = [](const std::string& f) {
        for (const char* side : {"-wal", "-shm", "-journal"})
          if (f.size() > std::strlen(side) && f.compare(f.size() - std::strlen(side), std::string::npos, side) == 0)
            return false;
        return true;
      };
      auto it = std::find_if(aside.begin(), aside.end(), isMainFile);
      ASSERT_NE(it, aside.end());
      EXPECT_EQ(it->rfind(moved, 0), 0u) << *it;
      // The space after the path matters: without it the name of the moved file, which begins with
      // the same path, would be enough to pass.
      EXPECT_NE(log.Lines()[0].find(path_ + " "), std::string::npos) << log.Lines()[0];
      EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
      EXPECT_NE(log.Lines()[0].find(*it), std::string::npos) << log.Lines()[0];
      // (compared as a whole: a byte dump of a damaged file helps nobody)
      EXPECT_TRUE(ReadBytes(*it) == before) << "the damaged file is kept as it was";
      if (!walBefore.empty()) {
        // The log must keep the moved file's name plus "-wal", because SQLite finds a log by the
        // name of its database.
        EXPECT_TRUE(ReadBytes(*it + "-wal") == walBefore) << "and so is its log";
      }
    } else {
      EXPECT_TRUE(log.Lines().empty());
      EXPECT_TRUE(aside.empty());
    }

    // A second opening must be quiet: the fresh store holds the value and is not taken for damaged
    // again.
    LogCapture reopenLog;
    auto reopened = SettingsStore::Open(path_);
    EXPECT_EQ(reopened->GetInt("key"), 3);
    EXPECT_TRUE(reopenLog.Lines().empty());
  }
}

// Permission bits mean nothing to root, so as root the body runs in a child process that has given
// up its privileges; its failures are reported through its exit status.
constexpr int kCannotDropPrivileges = 77;

// Without root the body simply runs here. As root it runs in a forked child, so variables it
// changes do not come back, but files it changes do.
void AsOrdinaryUser(const std::function<void()>& body) {
  if (geteuid() != 0) return body();
  std::fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The order matters: after setuid the process is no longer root and would not be allowed to
    // change its groups.
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(kCannotDropPrivileges);
    body();
    std::fflush(nullptr);
    // Failures recorded in the child stay in its memory, so the status carries them across. _exit
    // leaves without running the parent's exit handlers a second time.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Neither passed nor failed: the reason is printed and the test goes on, because the case cannot
  // be set up in such an environment.
  if (WEXITSTATUS(status) == kCannotDropPrivileges) {
    std::printf("note: root without the right to change user here; this permission case is not checked\n");
    return;
  }
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed in the unprivileged process (output above)";
}

TEST_F(StoreTest, AnUnusableLocationFallsBackToMemory) {
  // The last field marks cases that rest on permission bits; the others fail for root as well and
  // can run in the test's own process.
  struct Location {
    const char* name;
    std::function<std::string(StoreTest&)> make;  // returns the path to open
    bool needsOrdinaryUser;
  };
  const Location cases[] = {
      {"a folder on the way is a file",
       [](StoreTest& t) {
         WriteBytes(t.dir_ + "/blocker", "x");
         return t.dir_ + "/blocker/sub/prefs.db";
       },
       false},
      {"the path is a folder",
       [](StoreTest& t) {
         fs::create_directory(t.path_);
         return t.path_;
       },
       false},
      {"a folder without write permission",
       [](StoreTest& t) {
         fs::create_directory(t.dir_ + "/locked");
         fs::permissions(t.dir_ + "/locked", fs::perms(0555));
         return t.dir_ + "/locked/prefs.db";
       },
       true},
      {"a writable store file in a folder without write permission",
       [](StoreTest& t) {
         t.MakeDatabase(10);
         // The file itself may be written, yet SQLite also has to create its log and index beside
         // it, and the folder does not allow that.
         fs::permissions(t.path_, fs::perms(0666));
         fs::permissions(t.dir_, fs::perms(0555));
         return t.path_;
       },
       true},
      {"a writable empty file in a folder without write permission",
       [](StoreTest& t) {
         WriteBytes(t.path_, "");
         fs::permissions(t.path_, fs::perms(0666));
         fs::permissions(t.dir_, fs::perms(0555));
         return t.path_;
       },
       true},
      {"a read-only file",
       [](StoreTest& t) {
         t.MakeDatabase(10);
         fs::permissions(t.path_, fs::perms(0444));
         return t.path_;
       },
       true},
      {"a file without any permission",
       [](StoreTest& t) {
         t.MakeDatabase(10);
         fs::permissions(t.path_, fs::perms(0));
         return t.path_;
       },
       true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // mkdtemp makes the folder for its owner alone. It is opened up before `make`, which may close
    // it again, so that the unprivileged child can reach the path.
    fs::permissions(dir_, fs::perms(0777));
    std::string path = c.make(*this);
    // Empty when the path is a folder, does not exist or holds nothing; the comparison at the end
    // is then left out.
    std::string before = fs::is_regular_file(path) ? ReadBytes(path) : "";
    // The log is captured inside, because this may run in a child process whose lines the parent
    // would not see.
    auto check = [&] {
      LogCapture log;
      auto store = SettingsStore::Open(path);
      EXPECT_FALSE(store->IsPersistent());
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find(path), std::string::npos) << log.Lines()[0];
      EXPECT_NE(log.Lines()[0].find("memory"), std::string::npos) << log.Lines()[0];
      // The game plays on.
      store->SetInt("key", 2);
      store->SetString("Gold", "900");
      EXPECT_EQ(store->GetInt("key"), 2);
      EXPECT_EQ(store->GetString("Gold"), "900");
      // Still the line from the opening: writes to a store kept in memory do not repeat the
      // warning.
      EXPECT_EQ(log.Lines().size(), 1u);
    };
    if (c.needsOrdinaryUser)
      AsOrdinaryUser(check);
    else
      check();
    EXPECT_TRUE(CorruptFiles().empty()) << "a file that could not be opened is not damaged";
    if (!before.empty()) {
      EXPECT_TRUE(ReadBytes(path) == before) << "nothing is lost";
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// What a killed run leaves: the newest values only in the write-ahead log.

// The files of a store as a kill would leave them: copied while the store is still open, so the log
// and its index are there too. Returns the copy's path.
std::string KilledRunCopy(const std::string& dir, const std::function<void(SettingsStore&)>& writes,
                          const std::string& name) {
  // Two names, because the live store closes normally on return and may then fold and remove its
  // own log; the copy keeps the state from before that.
  const std::string live = dir + "/live-" + name + ".db", copy = dir + "/" + name + ".db";
  auto store = SettingsStore::Open(live);
  writes(*store);
  for (const char* side : {"", "-wal", "-shm"})
    if (fs::exists(live + side)) fs::copy_file(live + side, copy + side, fs::copy_options::overwrite_existing);
  return copy;
}

TEST_F(StoreTest, ALogThatCannotBeReplayedIsKeptAsideAndSaidNeverDroppedInSilence) {
  // Gold is the first of six writes, so damage near the start of the log takes it away, while
  // damage after the last complete change does not.
  auto writes = [](SettingsStore& s) {
    s.SetString("Gold", "5000");
    for (int i = 0; i < 5; ++i) s.SetInt("weapon_" + std::to_string(i), i);
  };
  struct Case {
    const char* what;
    std::function<void(const std::string& copy)> damage;
    const char* says;  // "" for a clean start
    bool goldKept;
  };
  const std::vector<Case> cases = {
      {"the log as the kill left it", [](const std::string&) {}, "", true},
      {"a byte of the log's header changed",
       [](const std::string& c) {
         std::string b = ReadBytes(c + "-wal");
         // The header's checksum covers its first 24 bytes, so one flipped bit in byte 20 is
         // enough to make it fail.
         b[20] ^= 0x40;
         WriteBytes(c + "-wal", b);
       },
       "cannot be replayed (its header is damaged)", false},
      {"a change before the last ones damaged",
       [](const std::string& c) {
         std::string b = ReadBytes(c + "-wal");
         // A write-ahead log has a 32-byte header, then for each change a 24-byte header and a
         // page. Byte 156 is therefore byte 100 of the first page, and complete changes follow it.
         b[32 + 24 + 100] ^= 0x01;  // the first change's page
         WriteBytes(c + "-wal", b);
       },
       "cannot be replayed (change 1 of ", false},
      {"the last change half written, as a kill inside a write leaves it",
       [](const std::string& c) {
         std::string b = ReadBytes(c + "-wal");
         // The borrowed header's checksum does not fit the page of zeros after it. As nothing
         // valid follows, this is a write that never finished, so there is no warning and Gold is
         // kept.
         b.append(b.substr(32, 24));  // a frame header of the next change
         b.append(4096, '\0');        // and no page yet
         WriteBytes(c + "-wal", b);
       },
       "", true},
      {"the log cut inside its header",
       [](const std::string& c) { WriteBytes(c + "-wal", ReadBytes(c + "-wal").substr(0, 20)); },
       "cannot be replayed (it is cut short inside its header)", false},
      {"the log removed", [](const std::string& c) { fs::remove(c + "-wal"); }, "is missing; the ", false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // This test keeps one folder for all its cases, so each copy needs a name of its own.
    std::string copy = KilledRunCopy(dir_, writes, "run" + std::to_string(n++));
    // If the values had already been folded into the main file, damaging the log would prove
    // nothing.
    ASSERT_TRUE(fs::exists(copy + "-wal")) << "the values are in the log";
    c.damage(copy);
    const std::string damaged = fs::exists(copy + "-wal") ? ReadBytes(copy + "-wal") : "";
    LogCapture log;
    auto store = SettingsStore::Open(copy);
    ASSERT_TRUE(store->IsPersistent());
    // Tests the first character: an empty text stands for an opening without any log line.
    if (*c.says) {
      ASSERT_EQ(log.Count(c.says), 1) << (log.Lines().empty() ? "no log line" : log.Lines()[0]);
    } else {
      EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
    }
    std::vector<std::string> aside;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().string().rfind(copy + "-wal.damaged-", 0) == 0) aside.push_back(e.path());
    // A damaged log is kept under a new name; a log that was removed leaves nothing to keep,
    // though the store still has to report it.
    const bool keptAside = *c.says && std::string(c.says).find("missing") == std::string::npos;
    ASSERT_EQ(aside.size(), keptAside ? 1u : 0u);
    if (keptAside) {
      EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the log is kept byte for byte";
    }
    // "none" is the default passed in, so it shows that the store opened without the value that
    // was in the lost log.
    EXPECT_EQ(store->GetString("Gold", "none"), c.goldKept ? "5000" : "none");
    store->SetString("Gold", "6000");  // the store works on
    EXPECT_EQ(store->GetString("Gold"), "6000");
  }
}

// A level's end folds the log into the file: what the level stored no longer depends on the log.
TEST_F(StoreTest, ALevelsEndMakesTheProgressIndependentOfTheLog) {
  const std::string file = dir_ + "/progress.db";
  // The process-wide store is used because UserData is given no store to write to.
  ASSERT_TRUE(Prefs::Open(file));
  Prefs::SetString("Gold", "7777");
  UserData::SetRecentLevel(6);
  // The test asks for no checkpoint itself, so the empty log shows that storing the recent level
  // folded it, along with the Gold written just before.
  EXPECT_EQ(fs::file_size(file + "-wal"), 0u);
  // Just the main file is copied, without log or index, so anything still waiting in the log would
  // be missing from the copy.
  fs::copy_file(file, dir_ + "/copy.db");
  Prefs::Close();
  auto store = SettingsStore::Open(dir_ + "/copy.db");
  EXPECT_EQ(store->GetString("Gold"), "7777") << "the file alone holds the level's progress";
  EXPECT_EQ(store->GetInt("recentlevel"), 6);
}

// A file the game can read but not write: the player's progress is read into memory, the game plays on
// there, and the store says the progress cannot be saved. The file is left exactly as it was.
TEST_F(StoreTest, AFileThatCannotBeWrittenIsReadAndPlayedInMemory) {
  struct Case {
    const char* what;
    std::function<void(StoreTest&)> make;
    bool needsOrdinaryUser;
  };
  // The store closes when this returns, so both values are in the main file before a case takes
  // permissions away.
  auto withValues = [](StoreTest& t) {
    fs::permissions(t.dir_, fs::perms(0777));  // the ordinary user can reach the file
    auto store = SettingsStore::Open(t.path_);
    store->SetString("Gold", "5000");
    store->SetInt("recentlevel", 12);
  };
  const std::vector<Case> cases = {
      {"a read-only file",
       [&](StoreTest& t) {
         withValues(t);
         fs::permissions(t.path_, fs::perms(0444));
       },
       true},
      {"a file in a folder that cannot be written",
       [&](StoreTest& t) {
         withValues(t);
         fs::permissions(t.dir_, fs::perms(0555));
       },
       true},
      {"a killed run's log in a folder that cannot be written",
       [&](StoreTest& t) {
         fs::permissions(t.dir_, fs::perms(0777));
         std::string copy = KilledRunCopy(
             t.dir_,
             [](SettingsStore& s) {
               s.SetString("Gold", "5000");
               s.SetInt("recentlevel", 12);
             },
             "killed");
         // All three files move together, because SQLite looks for the log and index under the
         // database's own name. Without them the main file would lack the newest values.
         for (const char* side : {"", "-wal", "-shm"}) fs::rename(copy + side, t.path_ + side);
         fs::remove(t.dir_ + "/live-killed.db-shm");
         fs::permissions(t.dir_, fs::perms(0555));
       },
       true},
      {"a header that forbids writing",
       [&](StoreTest& t) {
         withValues(t);
         std::string b = ReadBytes(t.path_);
         // 3 is above the highest write version SQLite knows, 2, while the read version in the
         // next byte stays as it was. Such a file may be read but not written, even by root, so no
         // change of user is needed.
         b[18] = 3;  // the file format's write version
         WriteBytes(t.path_, b);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.make(*this);
    const std::string before = ReadBytes(path_);
    auto check = [&] {
      LogCapture log;
      auto store = SettingsStore::Open(path_);
      EXPECT_FALSE(store->IsPersistent());
      // Unlike a location that cannot be opened, the values are there, so the stated problem is
      // the way to tell that they will not be saved.
      EXPECT_FALSE(store->SaveProblem().empty());
      EXPECT_EQ(store->GetString("Gold"), "5000") << "the progress is read";
      EXPECT_EQ(store->GetInt("recentlevel"), 0 + 12);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_NE(log.Lines()[0].find("will not be saved"), std::string::npos) << log.Lines()[0];
      store->SetString("Gold", "5100");  // plays on in memory
      EXPECT_EQ(store->GetString("Gold"), "5100");
      // The write adds no second line; the warning belongs to the opening.
      EXPECT_EQ(log.Lines().size(), 1u);
    };
    if (c.needsOrdinaryUser)
      AsOrdinaryUser(check);
    else
      check();
    EXPECT_TRUE(ReadBytes(path_) == before) << "the file is untouched";
    EXPECT_TRUE(CorruptFiles().empty());
  }
}

// Runs `body` in a child process (for limits that must not reach the test itself) and expects it to
// report success; its failures say themselves on the child's output.
void ExpectInChild(const std::function<bool()>& body) {
  // Only the returned bool reaches the parent. A failed EXPECT inside the body would be printed
  // but would not change the exit status, so the body has to gather its verdict itself.
  std::fflush(nullptr);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    bool ok = body();
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the child's lines above";
}

// A folder that fills up while the game runs: the write that finds no room and every later one are
// kept in memory with what the file held, and the store says so once.
TEST_F(StoreTest, AFolderThatFillsUpDuringPlayKeepsThePlayInMemory) {
  ExpectInChild([this] {
    auto store = SettingsStore::Open(path_);
    store->SetString("Gold", "5000");
    // Folds the log into the file first, so the size the limit is based on includes what has been
    // stored.
    store->Checkpoint();
    // Going over the file size limit raises this signal, which ends a process by default. Ignored,
    // it lets the write fail with an error, as a full disk would.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim {};
    // The limit holds for each file the child writes, the log included. The hard limit is lowered
    // too, as this test never raises it again.
    lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(fs::file_size(path_) + 8192);
    setrlimit(RLIMIT_FSIZE, &lim);
    LogCapture log;
    int i = 0;
    // Ends as soon as the store gives up the file. 200 notes of 900 characters are 180 000 bytes,
    // so the bound is there to stop a store that never notices.
    for (; i < 200 && store->IsPersistent(); ++i) store->SetString("note_" + std::to_string(i), std::string(900, 'n'));
    bool ok = !store->IsPersistent() && !store->SaveProblem().empty() && store->GetString("Gold") == "5000" &&
              store->GetString("note_" + std::to_string(i - 1)) == std::string(900, 'n') &&
              log.Count("will not be saved") == 1;
    store->SetInt("key", 3);
    // Still one line after another write: the change to memory is announced once.
    return ok && store->GetInt("key") == 3 && log.Lines().size() == 1;
  });
}

// A store kept in memory because its file could not be written tries again at each level's end and,
// once it can, writes everything it held: nothing of the session is lost. The full disk is a limit on
// the size of files this process may write (RLIMIT_FSIZE), in a child process, raised later.
TEST_F(StoreTest, AStoreThatCouldNotWriteWritesEverythingOnceItCan) {
  struct Case {
    const char* what;
    // Runs in the parent before the limit is set. Doing nothing leaves no file at all; the other
    // case leaves one with a value in it.
    std::function<void(const std::string& path)> before;  // with room for nothing new
  };
  const std::vector<Case> cases = {
      {"a disk full from the start", [](const std::string&) {}},
      {"a disk that fills up during play",
       [](const std::string& path) {
         auto store = SettingsStore::Open(path);
         store->SetString("Gold", "100");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.before(path_);
    ExpectInChild([this] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit lim {};
      getrlimit(RLIMIT_FSIZE, &lim);
      // Only the soft limit is lowered below. The hard one stays, and that is what lets the same
      // process raise the limit again later.
      const rlim_t unlimited = lim.rlim_max;
      // With no file the limit is 0 and not a single byte can be written; otherwise it is the
      // file's present size, so the file cannot grow.
      lim.rlim_cur = fs::exists(path_) ? static_cast<rlim_t>(fs::file_size(path_)) : 0;
      setrlimit(RLIMIT_FSIZE, &lim);
      bool ok = true;
      // Prints what failed and remembers it, since the parent gets nothing but the final verdict;
      // later checks still run.
      auto expect = [&](bool cond, const char* what) {
        if (!cond) std::printf("failed: %s\n", what);
        ok = ok && cond;
      };
      {
        auto store = SettingsStore::Open(path_);
        for (int i = 0; i < 20; ++i) store->SetString("note_" + std::to_string(i), std::string(900, 'n'));
        store->SetString("Gold", "5000");
        expect(!store->IsPersistent() && !store->SaveProblem().empty(), "in memory, and it says why");
        // A level's end without room must fail quietly and leave the store in memory, ready for
        // the next try.
        expect(!store->Checkpoint() && !store->IsPersistent(), "still no room at the first level's end");
        lim.rlim_cur = unlimited;
        // Stands for space being freed on the disk while the game runs.
        setrlimit(RLIMIT_FSIZE, &lim);
        store->SetInt("key", 2);
        LogCapture log;
        expect(store->Checkpoint(), "room again at the next level's end");
        expect(store->IsPersistent() && store->SaveProblem().empty(), "saved again");
        // The capture starts just before this checkpoint, so the line counted is the one about
        // saving again, not the earlier warning.
        expect(log.Count("again") == 1, "said once");
        store->SetInt("key", 3);
      }
      // The first store closed with the block above, so these values come from the file: those
      // held in memory as well as the one written after saving resumed.
      auto reopened = SettingsStore::Open(path_);
      expect(reopened->GetString("Gold") == "5000", "the gold of the session is in the file");
      expect(reopened->GetInt("key") == 3, "and what came after");
      expect(reopened->GetString("note_19") == std::string(900, 'n'), "and every other value");
      return ok;
    });
  }
}

// Writing again never costs what the file holds: a folder that could not be written is written once
// it can, but a file that was there and could not even be read is never written over with what the
// game started from.
TEST_F(StoreTest, WritingAgainNeverWritesOverAFileThatWasNotRead) {
  fs::permissions(dir_, fs::perms(0777));
  MakeDatabase(3);
  const std::string before = ReadBytes(path_);
  const std::string newPlayer = dir_ + "/new/prefs.db";
  fs::create_directories(dir_ + "/new");
  // As root the files belong to root, but the body runs as another user, and only an owner may
  // change permissions; so the folders and the file are handed over first.
  if (geteuid() == 0) {
    for (const std::string& p : {dir_, dir_ + "/new", path_}) ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0);
  }
  AsOrdinaryUser([&] {
    // The two stores differ in one point: here a file exists and cannot be read, while in the
    // other folder there is no file and none can be made.
    fs::permissions(path_, fs::perms(0));
    fs::permissions(dir_ + "/new", fs::perms(0555));
    auto unread = SettingsStore::Open(path_);
    auto fresh = SettingsStore::Open(newPlayer);
    EXPECT_FALSE(unread->IsPersistent());
    EXPECT_FALSE(fresh->IsPersistent());
    EXPECT_FALSE(fresh->SaveProblem().empty()) << "a new player is told too";
    // Both now hold a new player's Gold in memory, which must not end up in place of the old
    // progress.
    for (SettingsStore* s : {unread.get(), fresh.get()}) s->SetString("Gold", "1");
    // From here both places can be written, so what keeps the first store from saving is that it
    // never read its file.
    fs::permissions(path_, fs::perms(0644));
    fs::permissions(dir_ + "/new", fs::perms(0755));
    EXPECT_FALSE(unread->Checkpoint());
    EXPECT_FALSE(unread->IsPersistent()) << "the unread file is not written over";
    EXPECT_TRUE(fresh->Checkpoint());
    EXPECT_TRUE(fresh->IsPersistent());
  });
  // Compared in the parent, which sees the files as the child left them, whichever process ran the
  // body.
  EXPECT_TRUE(ReadBytes(path_) == before);
  EXPECT_EQ(SettingsStore::Open(newPlayer)->GetString("Gold"), "1");
}

// At each level's end the store makes sure its file is still the one at its name: removed (or its
// folder) it is made again with everything; replaced, the new file is left alone and the store goes
// on in memory.
TEST_F(StoreTest, AtALevelsEndTheFileIsStillTheStoresOwn) {
  struct Case {
    const char* what;
    std::function<void(StoreTest&)> change;
    // True where nothing stands at the store's name any more, false where something else has taken
    // it.
    bool madeAgain;
  };
  const std::vector<Case> cases = {
      {"the file removed",
       [](StoreTest& t) {
         for (const char* side : {"", "-wal", "-shm"}) fs::remove(t.path_ + side);
       },
       true},
      {"only the file removed, its log left", [](StoreTest& t) { fs::remove(t.path_); }, true},
      {"the whole folder removed", [](StoreTest& t) { fs::remove_all(t.dir_); }, true},
      {"another store renamed over it",
       [](StoreTest& t) {
         // The temporary store closes at the end of this statement, so its value is in the file
         // before the rename carries that file over.
         SettingsStore::Open(t.dir_ + "/other.db")->SetString("Gold", "17");
         fs::rename(t.dir_ + "/other.db", t.path_);
       },
       false},
      {"its folder replaced by a file",
       [](StoreTest& t) {
         fs::remove_all(t.dir_);
         WriteBytes(t.dir_, "a file of the player's");
       },
       false},
      {"a named pipe in its place",
       [](StoreTest& t) {
         fs::remove(t.path_);
         // Opening a pipe can wait until someone opens the other end, so a store that tried would
         // hang the test instead of failing it.
         ASSERT_EQ(mkfifo(t.path_.c_str(), 0644), 0);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto store = SettingsStore::Open(path_);
    store->SetString("Gold", "4321");
    store->SetInt("key", 2);
    c.change(*this);
    // Empty for a removed file, a pipe or a path below a plain file; there is then no content to
    // compare later.
    const std::string after = fs::is_regular_file(path_) ? ReadBytes(path_) : "";
    // Written after the change and before the store has looked at its file, so this value must
    // survive as well, although its file is already gone or replaced.
    store->SetInt("key", 3);
    LogCapture log;
    EXPECT_EQ(store->Checkpoint(), c.madeAgain);
    EXPECT_EQ(store->IsPersistent(), c.madeAgain);
    EXPECT_EQ(store->SaveProblem().empty(), c.madeAgain) << store->SaveProblem();
    EXPECT_EQ(store->FileReplaced(), !c.madeAgain);
    // One line in both outcomes, whether the file was made again or given up.
    EXPECT_EQ(log.Lines().size(), 1u);
    store->SetInt("recentlevel", 5);
    EXPECT_EQ(store->GetString("Gold"), "4321") << "play goes on with everything";
    EXPECT_EQ(store->GetInt("key"), 3);
    // The checkpoint runs in either case, as it stands first in the condition; its result counts
    // only for a replaced file, where it must be false.
    EXPECT_FALSE(store->Checkpoint() && !c.madeAgain) << "a replaced file is not written later either";
    store.reset();
    if (c.madeAgain) {
      auto reopened = SettingsStore::Open(path_);
      EXPECT_EQ(reopened->GetString("Gold"), "4321");
      EXPECT_EQ(reopened->GetInt("key"), 3);
      EXPECT_EQ(reopened->GetInt("recentlevel"), 5);
    } else if (!after.empty()) {
      // Neither the write before the checkpoint nor closing the store may have touched the other
      // file.
      EXPECT_TRUE(ReadBytes(path_) == after) << "the file put in its place is not written";
    }
  }
}

// Where the store or one of its side files belongs, something that is not a plain file of its own is
// never opened, read or written: the store works in memory and says what stood there.
TEST_F(StoreTest, OddThingsWhereTheFilesBelongAreNeverOpened) {
  struct Case {
    const char* what;
    // Which of the store's names the odd thing takes: empty for the main file, otherwise the log
    // or the index.
    const char* suffix;
    std::function<void(const std::string& at, const std::string& outside)> make;
  };
  const std::vector<Case> cases = {
      {"a link to a store elsewhere", "",
       [](const std::string& at, const std::string& outside) {
         SettingsStore::Open(outside)->SetString("Gold", "9");
         fs::create_symlink(outside, at);
       }},
      {"a named pipe", "", [](const std::string& at, const std::string&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
      {"a folder for the log", "-wal", [](const std::string& at, const std::string&) { fs::create_directory(at); }},
      {"the index a link to /dev/zero", "-shm",
       [](const std::string& at, const std::string&) { fs::create_symlink("/dev/zero", at); }},
      {"a second name of a store elsewhere", "",
       [](const std::string& at, const std::string& outside) {
         SettingsStore::Open(outside)->SetString("Gold", "9");
         // Looks like a plain file, but the same data has a second name. SQLite names a log after
         // the path it opened, so two names would mean two logs for one database.
         fs::create_hard_link(outside, at);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    const std::string outside = dir_ + "/elsewhere.db";
    c.make(path_ + c.suffix, outside);
    // Empty in the cases that put nothing elsewhere, which skips the comparison at the end.
    const std::string before = fs::exists(outside) ? ReadBytes(outside) : "";
    LogCapture log;
    auto store = SettingsStore::Open(path_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_NE(store->OddFile().find(path_ + c.suffix), std::string::npos) << store->OddFile();
    // The odd thing is itself the reason for not saving, so both texts have to agree.
    EXPECT_EQ(store->SaveProblem(), store->OddFile());
    EXPECT_EQ(log.Lines().size(), 1u);
    store->SetString("Gold", "5");
    // Unlike a full disk, this is not tried again successfully at a level's end while the odd
    // thing is in place.
    EXPECT_FALSE(store->Checkpoint());
    store.reset();
    EXPECT_TRUE(CorruptFiles().empty()) << "nothing odd is moved aside as damaged";
    if (!before.empty()) {
      EXPECT_TRUE(ReadBytes(outside) == before) << "nothing went through to the file elsewhere";
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Errors while the store is in use: one log line each, the cached values stay.

TEST_F(StoreTest, ErrorsAfterTheTableVanishedAreLoggedAndChangeNothing) {
  auto store = SettingsStore::Open(path_);
  store->SetInt("cached", 1);
  store->SetInt("on disk", 2);
  // Opening anew starts without values read earlier; the next line then reads "cached" alone, and
  // "on disk" stays unread.
  store = SettingsStore::Open(path_);
  ASSERT_EQ(store->GetInt("cached"), 1);
  // Done through another connection, so the open store learns of it from the errors of its next
  // statements.
  RawDb(path_).Exec("DROP TABLE prefs");

  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"uncached read", [&] { EXPECT_EQ(store->GetInt("on disk", -5), -5); }},
      {"uncached has-key", [&] { EXPECT_FALSE(store->HasKey("on disk")); }},
      {"int write", [&] { store->SetInt("cached", 9); }},
      {"text write", [&] { store->SetString("cached", "nine"); }},
      {"new key", [&] { store->SetInt("new", 9); }},
      {"delete", [&] { store->DeleteKey("cached"); }},
      {"delete all", [&] { store->DeleteAll(); }},
  };
  // The steps share one store and run in order. Each must log once and leave "cached" at the
  // number 1: a write or delete that failed on disk must not change the value in memory either.
  for (auto& step : steps) {
    SCOPED_TRACE(step.name);
    LogCapture log;
    step.run();
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(store->GetInt("cached", -1), 1);
    EXPECT_EQ(store->TypeOf("cached"), PrefType::Int);
  }
}

TEST_F(StoreTest, AWriteBlockedByAnotherWriterIsLoggedAndLaterWritesWork) {
  auto store = SettingsStore::Open(path_);
  store->SetInt("key", 1);
  RawDb other(path_);
  // Takes the write lock without writing anything, so the store's next write is refused while the
  // file stays as it is.
  other.Exec("BEGIN IMMEDIATE");
  {
    LogCapture log;
    store->SetInt("key", 2);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("\"key\""));
    // The refused write must not show in memory, or the store would report a value the file lacks.
    EXPECT_EQ(store->GetInt("key"), 1);
  }
  // Frees the lock; the same store then writes again without being reopened.
  other.Exec("ROLLBACK");
  store->SetInt("key", 2);
  EXPECT_EQ(store->GetInt("key"), 2);
  EXPECT_EQ(other.Value("key"), "2");
}

TEST_F(StoreTest, AClosedStoreReleasesTheFileAndRefusesWrites) {
  auto store = SettingsStore::Open(path_);
  store->SetInt("key", 2);
  store->Close();
  EXPECT_TRUE(store->IsClosed());
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("key"));
  // The default and not the 2 stored before: closing also ends access to values already read.
  EXPECT_EQ(store->GetInt("key", 7), 7);
  {
    LogCapture log;
    store->SetInt("key", 3);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  EXPECT_FALSE(fs::exists(path_ + "-wal")) << "closing ends the write-ahead log";
  // The write refused after closing did not reach the file, which still holds 2 and not 3.
  EXPECT_EQ(SettingsStore::Open(path_)->GetInt("key"), 2);
}

// ---------------------------------------------------------------------------------------------------
// The process-wide store.

TEST_F(StoreTest, PrefsWorksInMemoryUntilOpenedAndPersistsAfterwards) {
  // Starts from the closed state even if an earlier test in the process left a store open.
  Prefs::Close();
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_FALSE(Prefs::IsPersistent());
  Prefs::SetInt("key", 2);
  EXPECT_EQ(Prefs::GetInt("key"), 2);
  EXPECT_EQ(Prefs::TypeOf("key"), PrefType::Int);

  // The "user" folder does not exist yet, so opening has to make it.
  std::string path = dir_ + "/user/prefs.db";
  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_TRUE(Prefs::IsOpen());
  EXPECT_TRUE(Prefs::IsPersistent());
  EXPECT_FALSE(Prefs::HasKey("key")) << "values from before Open are not carried into the file";
  Prefs::SetString("Gold", "1000");
  Prefs::SetInt("key", 1);
  Prefs::SetInt("sound", 1);
  Prefs::DeleteKey("sound");
  EXPECT_EQ(Prefs::GetString("Gold", "0"), "1000");
  EXPECT_EQ(Prefs::TypeOf("Gold"), PrefType::Text);
  EXPECT_FALSE(Prefs::HasKey("sound"));

  Prefs::Close();
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  Prefs::SetInt("key", 5);  // goes to memory, not the file

  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_EQ(Prefs::GetString("Gold"), "1000");
  // 1 is the value saved in the file; the 5 written while closed went to memory and is gone.
  EXPECT_EQ(Prefs::GetInt("key"), 1);
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Gold"));
  Prefs::Close();
  EXPECT_EQ(RawDb(path).Count(), 0);
}

// The keys of rows read from a store file, in the order read.
std::vector<std::string> RowKeys(const std::vector<SettingsStore::FileRow>& rows) {
  std::vector<std::string> out;
  for (auto& r : rows) out.push_back(r.key);
  return out;
}

// Reading a store file's rows as written, through a connection of its own: what a fingerprint of the
// stored progress is built from.
TEST_F(StoreTest, RowsComeInKeyOrderAndTellTheTypeApart) {
  auto store = SettingsStore::Open(path_);
  ASSERT_TRUE(store->IsPersistent());
  // Written as b, a, c, d, so the sorted result below cannot simply be the order of writing.
  store->SetString("b", "5");
  store->SetInt("a", 5);
  store->SetString("c", "");
  store->SetInt("d", 0);
  auto rows = SettingsStore::ReadFileRows(path_);
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(RowKeys(*rows), (std::vector<std::string>{"a", "b", "c", "d"}));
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
  // Going back to 5 has to give the first value again: a row depends on what is stored, not on how
  // often it was written. A fingerprint needs that.
  store->SetInt("a", 5);
  EXPECT_EQ(SettingsStore::ReadFileRows(path_)->at(0).value, before[0].value);

  store->DeleteKey("c");
  EXPECT_EQ(RowKeys(*SettingsStore::ReadFileRows(path_)), (std::vector<std::string>{"a", "b", "d"}));
}

TEST_F(StoreTest, AFileThatIsMissingOrNotAStoreReadsAsNothing) {
  EXPECT_FALSE(SettingsStore::ReadFileRows(path_).has_value()) << "missing";
  // SQLite can create a missing file when it opens one, so a reader that allowed this would leave
  // an empty store behind.
  EXPECT_FALSE(fs::exists(path_)) << "and reading did not create it";
  fs::create_directory(dir_ + "/folder.db");
  EXPECT_FALSE(SettingsStore::ReadFileRows(dir_ + "/folder.db").has_value()) << "a folder";
}

}  // namespace
}  // namespace eng
