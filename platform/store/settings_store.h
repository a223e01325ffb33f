#pragma once
// The player's progress between runs: a key/value store of 32-bit ints and texts kept in one SQLite
// file. Each key holds one typed value; writing the other type replaces it, and reading a value as the
// wrong type gives the caller's default.
//
// Every write is its own transaction and has reached the file (its write-ahead log) when the call
// returns, so it survives the process being killed right after. Reads are served from a cache that is
// filled on first use and updated only after a write succeeded.
//
// Nothing here throws or crashes on a bad file: a file that is not a database or is damaged is moved
// aside ("<name>.corrupt-<time>") and a fresh store starts; a location that cannot be used falls back
// to a store in memory; a failed read or write leaves the cache as it was. Each of these cases writes
// one line to the debug log.
//
// Main thread only. One store per file: the cache assumes nothing else writes the file while it is open.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// What a key holds.
enum class PrefType { None, Int, Text };

class SettingsStore {
 public:
  // Opens (or creates, with its folders) the store at `path`. Never fails: when the file cannot be
  // used the store works in memory (IsPersistent() is false) and the reason is logged.
  static std::unique_ptr<SettingsStore> Open(const std::string& path);
  // A store that lives in memory only.
  static std::unique_ptr<SettingsStore> InMemory();
  // Copies the store file `from` (with what its write-ahead log holds) to a new file `to`, read as one
  // consistent moment even while another game writes it. False with the reason in `error`.
  static bool CopyFile(const std::string& from, const std::string& to, std::string* error);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  bool HasKey(std::string_view key);
  PrefType TypeOf(std::string_view key);
  // The stored value, or `def` when the key is absent or holds the other type.
  int GetInt(std::string_view key, int def = 0);
  std::string GetString(std::string_view key, std::string_view def = "");

  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Folds the write-ahead log into the file and empties it, so that what was written no longer
  // depends on the log (a log lost or damaged later costs nothing up to here). False (logged) when it
  // could not be done; the values stay safe in the log.
  bool Checkpoint();

  // Releases the file (after a checkpoint). Afterwards reads give defaults and writes are refused with
  // a log line.
  void Close();

  // True while the values go to a file.
  bool IsPersistent() const { return db_ != nullptr; }
  // Why the values are not being saved ("" while they are, and for a store made in memory on
  // purpose): the file could not be written from the start (its values were read into memory), or a
  // write failed later (the folder filled up) and the store went on in memory from there.
  const std::string& SaveProblem() const { return saveProblem_; }
  bool IsClosed() const { return closed_; }
  // The file in use (absolute); empty for a store in memory.
  const std::string& Path() const { return path_; }

  // One row of a store file as written: its key, and a text of its type and value that is the same
  // whenever the stored row is.
  struct FileRow {
    std::string key;
    std::string value;
  };
  // Every row of the store file at `path`, in key order, through a read-only connection of its own
  // (what was written, not what a cache holds). Nullopt when the file cannot be read.
  static std::optional<std::vector<FileRow>> ReadFileRows(const std::string& path);

 private:
  struct Entry {
    PrefType type = PrefType::None;
    int i = 0;
    std::string s;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
  };
  enum class Outcome { Ok, Damaged, Unusable };
  struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
  };

  SettingsStore() = default;
  Attempt OpenFile(const std::string& file);
  Attempt Fail(int rc, const std::string& reason);
  void Release();
  // The cached entry of `key`, loading it from the file on a miss; null when the key is absent or the
  // read failed (logged).
  const Entry* Find(std::string_view key);
  // Runs the prepared write `stmt` (already bound) to completion; false (logged) on failure.
  bool RunWrite(sqlite3_stmt* stmt, const char* verb, std::optional<std::string_view> key);
  bool RefuseIfClosed(const char* verb, std::optional<std::string_view> key);
  void Remember(std::string_view key, Entry entry);
  // Reads every row of `db` into the cache (keys the cache already holds keep their newer value);
  // the number read, or -1 when the rows cannot be read.
  int LoadAll(sqlite3* db);
  // A file the store cannot write: its values read into memory, when it can be read at all.
  bool ReadIntoMemory(const std::string& file);
  // After a write failed for want of room or permission: the rest of the run in memory.
  void GoOnInMemory();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::string path_;
  std::string saveProblem_;
  std::string failedWrite_;  // set by RunWrite when the store must go on in memory
  bool closed_ = false;
  // True when the cache holds every key there is, so a miss means absent (always so in memory, and
  // on a file right after it was created or erased).
  bool complete_ = true;
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> cache_;
};

// The game's settings store, reachable from anywhere. Until Open it is an empty store in memory (so
// the game's logic runs in unit tests without files); Open replaces it with the file's contents (what
// was written before is not carried over), and Close goes back to an empty store in memory.
class Prefs {
 public:
  // True when the file is in use; false when it fell back to memory (the reason is logged).
  static bool Open(const std::string& path);
  static void Close();
  // Between Open and Close, whether or not the file could be used.
  static bool IsOpen();
  static bool IsPersistent();
  // SettingsStore::SaveProblem of the store in use.
  static std::string SaveProblem();

  static bool HasKey(std::string_view key);
  static PrefType TypeOf(std::string_view key);
  static int GetInt(std::string_view key, int def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // SettingsStore::Checkpoint of the file in use; nothing for a store in memory.
  static void Checkpoint();
};

}  // namespace eng
