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
// The file and its side files ("-wal", "-shm", "-journal") are plain files of the store's own: a
// link, a named pipe, a device or a folder in the place of one is never opened, read or written
// (OddFile says what stood where). Every fall-back to memory sets SaveProblem, so "saved" is said
// only of what is on disk. At each Checkpoint (a level's end) the store makes sure its file is still
// the one at its name: a file removed (or its whole folder) is made again with everything the store
// holds; a file put in its place is left alone and the store goes on in memory. A store in memory
// because its file could not be written tries again at each Checkpoint, and once it can, writes
// everything it holds there, so a disk that was full loses nothing of the session.
//
// Main thread only. One store per file: the cache assumes nothing else writes the file while it is open.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/own_file.h"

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
  // could not be done; the values stay safe in the log. Checks first that the file is still the one
  // at its name (see above); a store in memory after a problem tries to write its file again.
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
  // Whether SaveProblem is that another file was put in the place of the store's during play.
  bool FileReplaced() const { return replaced_; }
  // When a link, pipe, device, folder or second name of another file stood where the store or one of
  // its side files belongs (and so it works in memory): what, in one line; "" otherwise.
  const std::string& OddFile() const { return oddFile_; }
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
  enum class Outcome { Ok, Damaged, Unusable, Odd };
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
  // Goes on in memory from here, with everything the file holds and `why` as the problem.
  void KeepInMemory(const std::string& why);
  // Something odd where the file or a side file belongs, in one line ("" when all is well).
  static std::string FindOdd(const std::string& file);
  // Falls back to memory for good because of the odd thing `message` says.
  void RefuseOdd(const std::string& message);
  // At a checkpoint: the file at the name is still this store's, or it is made again, or the store
  // goes on in memory. False when the store no longer has a file.
  bool StillOurFile();
  // In memory after a problem: opens the file again and writes every value held. True when it did.
  bool TryToWriteAgain();
  // Writes every value the cache holds into the open file, and the erasures made in memory.
  bool WriteEverything();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* eraseAll_ = nullptr;
  std::string path_;
  std::string wantedPath_;  // the file asked for, also while the store is in memory
  std::string saveProblem_;
  std::string oddFile_;
  bool replaced_ = false;
  bool mayWriteAgain_ = false;  // in memory after a problem that may pass
  // In memory: the cache holds every value the file held (it was read, or there was no file), so
  // writing the cache back loses nothing the file had.
  bool holdsFile_ = true;
  FileIdentity identity_;
  // What was erased while in memory, for the file when it can be written again.
  bool erasedAll_ = false;
  std::vector<std::string> erased_;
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
  // SettingsStore::SaveProblem, FileReplaced and OddFile of the store in use.
  static std::string SaveProblem();
  static bool FileReplaced();
  static std::string OddFile();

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
