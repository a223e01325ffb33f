#include "platform/store/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/process_state.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// How long a write waits for another connection's lock before it gives up (and is logged).
constexpr int kBusyTimeoutMs = 200;

constexpr int kTypeInt = 1;
constexpr int kTypeText = 2;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "int_value INTEGER, text_value TEXT) WITHOUT ROWID";
constexpr const char* kColumns[] = {"key", "type", "int_value", "text_value"};
constexpr const char* kSelect = "SELECT type, int_value, text_value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, int_value = excluded.int_value, "
    "text_value = excluded.text_value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kEraseAll = "DELETE FROM prefs";

bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Every message is one line, whatever the key or SQLite's own text holds.
void WriteLine(std::string line) {
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  Log::Write(line);
}

// A key as it appears in a log line: quoted, and shortened when long.
std::string Quoted(std::string_view key) {
  constexpr size_t kMax = 80;
  std::string out(1, '"');
  out.append(key.substr(0, kMax));
  if (key.size() > kMax) out += "...";
  out += '"';
  return out;
}

// What a failed change was, for its log line: save "key", erase all keys.
std::string Describe(const char* verb, std::optional<std::string_view> key) {
  return key ? std::string(verb) + " " + Quoted(*key) : std::string(verb);
}

// SQLite's message for the last error, with the system's reason when there is one ("unable to open
// database file: Permission denied").
std::string ErrorText(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  if (int err = sqlite3_system_errno(db)) text += std::string(": ") + std::strerror(err);
  return text;
}

// Binds a text without copying; an empty view still binds an empty text, never NULL.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* p = sqlite3_column_text(stmt, column);
  if (!p) return {};
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

// Ends a statement's run however the caller leaves, so no read stays open on the file.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

std::string LocalStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Renames a damaged file and its side files to "<file>.corrupt-<time>[-n]". Returns the new name of
// the main file, or empty with `error` set. A side file that cannot be moved is deleted, since an old
// log next to the fresh file would be replayed into it.
std::string MoveAside(const std::string& file, std::string* error) {
  std::string base = file + ".corrupt-" + LocalStamp();
  std::string aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
    aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    *error = ec.message();
    return {};
  }
  for (const char* suffix : kSidecars) {
    std::string side = file + suffix;
    if (!Exists(side)) continue;
    fs::rename(side, aside + suffix, ec);
    if (ec) fs::remove(side, ec);
    if (ec) {
      *error = "cannot remove " + side + ": " + ec.message();
      return {};
    }
  }
  return aside;
}

uint32_t Word(const unsigned char* p, bool bigEndian) {
  return bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                   : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// The write-ahead log's running checksum over `n` bytes (a multiple of 8).
void LogChecksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t& s1, uint32_t& s2) {
  for (size_t i = 0; i + 8 <= n; i += 8) {
    s1 += Word(p + i, bigEndian) + s2;
    s2 += Word(p + i + 4, bigEndian) + s1;
  }
}

std::string ReadAll(const std::string& file) {
  std::string bytes;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

// Why the write-ahead log left by a run that ended without closing the store cannot be replayed in
// full, or "" when it can (or there is none). SQLite itself stops quietly at the first frame whose
// checksum fails and forgets the rest; frames of an older round of the log (other salts) are
// leftovers, not damage.
std::string UnreplayableLog(const std::string& wal) {
  std::error_code ec;
  if (!fs::exists(wal, ec) || fs::file_size(wal, ec) == 0) return {};
  std::string bytes = ReadAll(wal);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 32) return "it is cut short inside its header";
  uint32_t magic = Word(p, true);
  if (magic != 0x377f0682 && magic != 0x377f0683) return "its header is not one of a write-ahead log";
  const bool big = (magic & 1) != 0;
  uint32_t pageSize = Word(p + 8, true);
  uint32_t s1 = 0, s2 = 0;
  LogChecksum(p, 24, big, s1, s2);
  if (s1 != Word(p + 24, true) || s2 != Word(p + 28, true) || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return "its header is damaged";
  const size_t frame = 24 + size_t(pageSize);
  size_t frames = (bytes.size() - 32) / frame;
  for (size_t i = 0; i < frames; ++i) {
    const unsigned char* f = p + 32 + i * frame;
    if (std::memcmp(f + 8, p + 16, 8) != 0) break;  // salts of an older round: the log ends here
    LogChecksum(f, 8, big, s1, s2);
    LogChecksum(f + 24, pageSize, big, s1, s2);
    if (s1 == Word(f + 16, true) && s2 == Word(f + 20, true)) continue;
    // A kill in the middle of a write leaves the last, uncommitted change half written: that is no
    // loss. Damage is a bad change followed by a committed one that can no longer be reached.
    for (size_t j = i + 1; j < frames; ++j) {
      const unsigned char* later = p + 32 + j * frame;
      if (std::memcmp(later + 8, p + 16, 8) != 0) break;
      if (Word(later + 4, true) != 0)
        return "change " + std::to_string(i + 1) + " of " + std::to_string(frames) + " is damaged";
    }
    break;
  }
  return {};
}

// The number of changes the shared index of a log says the log holds (0 when it cannot tell).
uint32_t IndexedChanges(const std::string& shm) {
  std::string bytes = ReadAll(shm);
  if (bytes.size() < 48) return 0;
  uint32_t version, changes;
  std::memcpy(&version, bytes.data(), 4);
  std::memcpy(&changes, bytes.data() + 16, 4);
  return version == 3007000 && bytes[12] ? changes : 0;
}

// Before the file is opened: a log that cannot be replayed is copied aside byte for byte and its
// index removed (so the good part is read again from the log itself, checksums checked); a log that is
// gone while its index says it held changes is said so. Never silent.
void CheckLeftLog(const std::string& file) {
  const std::string wal = file + "-wal", shm = file + "-shm";
  std::error_code ec;
  // A file that is no database is moved aside with its log as it is (below, in Open).
  char head[16] = {};
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n > 0 && std::memcmp(head, "SQLite format 3", 16) != 0) return;
  }
  if (std::string why = UnreplayableLog(wal); !why.empty()) {
    std::string aside = wal + ".damaged-" + LocalStamp();
    for (int n = 2; Exists(aside); ++n) aside = wal + ".damaged-" + LocalStamp() + "-" + std::to_string(n);
    fs::copy_file(wal, aside, ec);
    std::string kept = ec ? "it could not be copied aside (" + ec.message() + ")" : "a copy is kept as " + aside;
    fs::remove(shm, ec);
    WriteLine("settings store: the write-ahead log of " + file + " cannot be replayed (" + why + "); " + kept +
              ", and only the changes before the damage are read back");
    return;
  }
  if (!Exists(wal) && Exists(shm)) {
    if (uint32_t changes = IndexedChanges(shm)) {
      WriteLine("settings store: the write-ahead log of " + file + " is missing; the " + std::to_string(changes) +
                " change(s) it held since the last save point are lost");
    }
    fs::remove(shm, ec);
  }
}

void LogMemoryFallback(const std::string& file, const std::string& reason) {
  WriteLine("settings store: cannot use " + file + " (" + reason +
            "); progress is kept in memory only and will not be saved");
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

bool SettingsStore::CopyFile(const std::string& from, const std::string& to, std::string* error) {
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  bool ok = false;
  if (std::string odd = FindOdd(from); !odd.empty()) {
    *error = odd;
  } else if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    *error = "cannot read " + from + ": " + ErrorText(src);
  } else if (sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = "cannot make " + to + ": " + ErrorText(dst);
  } else {
    sqlite3_busy_timeout(src, kBusyTimeoutMs);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(dst);
    if (b) sqlite3_backup_finish(b);
    ok = rc == SQLITE_DONE;
    if (!ok) *error = "cannot copy " + from + " to " + to + ": " + sqlite3_errstr(rc);
  }
  sqlite3_close_v2(src);
  sqlite3_close_v2(dst);
  return ok;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& path) {
  auto store = InMemory();
  if (path.empty()) {
    store->saveProblem_ = "no file named";
    LogMemoryFallback("an empty path", "no file named");
    return store;
  }
  std::error_code ec;
  // Absolute, so that SQLite never reads the name as a "file:" address.
  fs::path abs = fs::absolute(path, ec);
  std::string file = ec ? path : abs.lexically_normal().string();
  store->wantedPath_ = file;
  if (abs.has_parent_path()) {
    fs::create_directories(abs.parent_path(), ec);
    if (ec) {
      store->saveProblem_ = "cannot create its folder: " + ec.message();
      store->mayWriteAgain_ = true;
      LogMemoryFallback(file, store->saveProblem_);
      return store;
    }
    // The file is opened without following links, and a link on the way to it counts as one: the
    // folder goes by its own name.
    fs::path real = fs::canonical(abs.parent_path(), ec);
    if (!ec) file = store->wantedPath_ = (real / abs.filename()).string();
  }
  if (std::string odd = FindOdd(file); !odd.empty()) {
    store->RefuseOdd(odd);
    return store;
  }

  CheckLeftLog(file);
  Attempt first = store->OpenFile(file);
  if (first.outcome == Outcome::Ok) return store;
  if (first.outcome == Outcome::Odd) {
    store->RefuseOdd(first.reason);
    return store;
  }
  store->saveProblem_ = first.reason;
  if (first.outcome == Outcome::Unusable) {
    store->mayWriteAgain_ = true;
    // Read what the file holds, so the player sees their progress even where it cannot be saved.
    PathLook look = LookAt(file);
    if (look.kind == PathLook::OwnFile && store->ReadIntoMemory(file)) {
      WriteLine("settings store: cannot write " + file + " (" + first.reason + "); read its " +
                std::to_string(store->cache_.size()) +
                " values, progress is kept in memory only and will not be saved");
      return store;
    }
    // A file that is there but cannot be read is never written over with what the game starts from.
    store->holdsFile_ = look.kind == PathLook::Nothing;
    LogMemoryFallback(file, first.reason);
    return store;
  }
  std::string error;
  std::string aside = MoveAside(file, &error);
  if (aside.empty()) {
    store->holdsFile_ = false;
    WriteLine("settings store: " + file + " is damaged (" + first.reason + ") and could not be moved aside (" + error +
              "); progress is kept in memory only and will not be saved");
    return store;
  }
  WriteLine("settings store: " + file + " is damaged (" + first.reason + "); moved it to " + aside +
            " and started a fresh store");
  Attempt fresh = store->OpenFile(file);
  if (fresh.outcome == Outcome::Ok) {
    store->saveProblem_.clear();
  } else {
    store->saveProblem_ = fresh.reason;
    store->mayWriteAgain_ = fresh.outcome == Outcome::Unusable;
    LogMemoryFallback(file, fresh.reason);
  }
  return store;
}

std::string SettingsStore::FindOdd(const std::string& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    PathLook look = LookAt(file + suffix);
    if (look.kind == PathLook::Odd) return OddFileMessage(file + suffix, look.what);
  }
  return {};
}

void SettingsStore::RefuseOdd(const std::string& message) {
  oddFile_ = saveProblem_ = message;
  mayWriteAgain_ = false;
  holdsFile_ = false;
  WriteLine("settings store: " + message + "; progress is kept in memory only and will not be saved");
}

int SettingsStore::LoadAll(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
    // An empty file, or a database without the store's table, holds no values: that is no failure.
    int tables = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      tables = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return tables == 0 ? 0 : -1;
  }
  int n = 0, rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = ColumnText(stmt, 0);
    if (cache_.count(key)) continue;
    int type = sqlite3_column_int(stmt, 1);
    sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (type == kTypeInt && v >= INT_MIN && v <= INT_MAX)
      cache_.emplace(std::move(key), Entry{PrefType::Int, static_cast<int>(v), {}});
    else if (type == kTypeText)
      cache_.emplace(std::move(key), Entry{PrefType::Text, 0, ColumnText(stmt, 3)});
    ++n;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? n : -1;
}

bool SettingsStore::ReadIntoMemory(const std::string& file) {
  // Read-only first (the log is read too); where even that needs a write (no room for the log's
  // index), as an unchanging file.
  std::string uri = "file:";
  for (unsigned char c : file) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  uri += "?immutable=1";
  for (auto [name, flags] : {std::pair{file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW},
                             std::pair{uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW}}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    int n = rc == SQLITE_OK ? LoadAll(db) : -1;
    sqlite3_close_v2(db);
    if (n >= 0) {
      complete_ = true;
      return true;
    }
    cache_.clear();
  }
  return false;
}

void SettingsStore::GoOnInMemory() {
  std::string why = std::move(failedWrite_);
  failedWrite_.clear();
  const std::string file = path_;
  KeepInMemory(why);
  mayWriteAgain_ = true;
  WriteLine("settings store: cannot write " + file + " any more (" + why +
            "); progress is kept in memory from now on and will not be saved");
}

void SettingsStore::KeepInMemory(const std::string& why) {
  // Everything the file holds comes along, so nothing the player had disappears.
  holdsFile_ = LoadAll(db_) >= 0;
  if (!holdsFile_)
    WriteLine("settings store: cannot read " + path_ + " any more; values not read yet show their defaults");
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Release();
  complete_ = true;
  erasedAll_ = false;
  erased_.clear();
  saveProblem_ = why;
}

bool SettingsStore::StillOurFile() {
  PathLook now = LookAt(path_);
  // (A name that cannot be looked at, as in a folder that may no longer be searched, tells nothing:
  // the file open goes on being used.)
  if ((now.kind == PathLook::OwnFile && now.identity == identity_) || now.kind == PathLook::Unknown) return true;
  const std::string file = path_;
  // The log is folded into the file the store has open, wherever that now is, so no change of the
  // store's is left in a log at the name for whatever file is there now.
  sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (now.kind != PathLook::Nothing) {
    // Another file (or something odd) in its place: not the store's to write over.
    KeepInMemory(file + " was replaced by another file during play; the game does not write over it");
    replaced_ = true;
    mayWriteAgain_ = false;
    WriteLine("settings store: " + saveProblem_ + ", progress is kept in memory from now on and will not be saved");
    return false;
  }
  // Removed, or its folder: made again with everything the store holds.
  KeepInMemory(file + " was removed during play");
  for (const char* suffix : kSidecars)
    if (LookAt(file + suffix).kind == PathLook::OwnFile) {
      std::error_code ec;
      fs::remove(file + suffix, ec);  // left by the file that was removed: of no use to a new one
    }
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  Attempt again = ec ? Attempt{Outcome::Unusable, ec.message()} : OpenFile(file);
  if (again.outcome == Outcome::Ok && WriteEverything()) {
    saveProblem_.clear();
    WriteLine("settings store: " + file + " was removed during play; made it again with the " +
              std::to_string(cache_.size()) + " values the game holds");
    complete_ = false;
    return true;
  }
  if (again.outcome == Outcome::Ok) Release();
  saveProblem_ = file + " was removed during play and cannot be made again (" + again.reason + ")";
  mayWriteAgain_ = again.outcome != Outcome::Odd;
  WriteLine("settings store: " + saveProblem_ + "; progress is kept in memory from now on and will not be saved");
  return false;
}

bool SettingsStore::WriteEverything() {
  auto run = [this](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
  };
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (ok && erasedAll_) ok = run(eraseAll_);
  for (size_t i = 0; ok && i < erased_.size(); ++i) {
    BindText(erase_, 1, erased_[i]);
    ok = run(erase_);
  }
  for (auto it = cache_.begin(); ok && it != cache_.end(); ++it) {
    const Entry& e = it->second;
    if (e.type == PrefType::None) continue;
    BindText(upsert_, 1, it->first);
    sqlite3_bind_int(upsert_, 2, e.type == PrefType::Int ? kTypeInt : kTypeText);
    if (e.type == PrefType::Int) {
      sqlite3_bind_int(upsert_, 3, e.i);
      sqlite3_bind_null(upsert_, 4);
    } else {
      sqlite3_bind_null(upsert_, 3);
      BindText(upsert_, 4, e.s);
    }
    ok = run(upsert_);
  }
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  erasedAll_ = false;
  erased_.clear();
  return true;
}

bool SettingsStore::TryToWriteAgain() {
  if (wantedPath_.empty() || !holdsFile_) return false;
  const std::string file = wantedPath_;
  std::string problem = FindOdd(file);
  if (problem.empty()) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    Attempt a = ec ? Attempt{Outcome::Unusable, ec.message()} : OpenFile(file);
    if (a.outcome != Outcome::Ok) {
      problem = a.reason;
    } else if (!WriteEverything()) {
      problem = ErrorText(db_);
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
      Release();
    }
  }
  if (!problem.empty()) return false;
  size_t n = 0;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (it->second.type == PrefType::None) {
      it = cache_.erase(it);
    } else {
      ++n;
      ++it;
    }
  }
  // The file may hold keys the game has not read yet.
  complete_ = false;
  saveProblem_.clear();
  WriteLine("settings store: writing " + file + " again; the " + std::to_string(n) +
            " values the game held in memory are saved");
  return true;
}

SettingsStore::Attempt SettingsStore::Fail(int rc, const std::string& reason) {
  Release();
  return {IsDamage(rc) ? Outcome::Damaged : Outcome::Unusable, reason};
}

SettingsStore::Attempt SettingsStore::OpenFile(const std::string& file) {
  PathLook before = LookAt(file);
  if (before.kind == PathLook::Odd) return {Outcome::Odd, OddFileMessage(file, before.what)};
  int rc =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (db_ && sqlite3_extended_errcode(db_) == SQLITE_CANTOPEN_SYMLINK) {
    Release();
    return {Outcome::Odd, OddFileMessage(file, "a symbolic link")};
  }
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? ErrorText(db_) : sqlite3_errstr(rc);
    // SQLite's own text for a file it could not create names the wrong cause ("No such file").
    std::error_code ec;
    if (!fs::exists(file, ec) && access(fs::path(file).parent_path().c_str(), W_OK | X_OK) != 0)
      reason = std::string("cannot create a file in its folder: ") + std::strerror(errno);
    return Fail(rc, reason);
  }
  if (sqlite3_db_readonly(db_, "main") == 1) return Fail(SQLITE_READONLY, "the file is read-only");
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed its checks, closing it must not fold a log into it or delete the log:
  // a damaged file is moved aside exactly as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Runs one statement and calls `row` for each result row; returns the final code.
  auto query = [this](const char* sql, auto&& row) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    while (code == SQLITE_OK || code == SQLITE_ROW) {
      code = sqlite3_step(stmt);
      if (code == SQLITE_ROW) row(stmt);
    }
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  };
  auto failWithMessage = [this](int code) { return Fail(code, ErrorText(db_)); };

  // A file of random bytes only shows itself here ("file is not a database"); a damaged one answers
  // on its intact pages, so every page is checked.
  std::string check;
  rc = query("PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return failWithMessage(rc);
  if (check != "ok") return Fail(SQLITE_CORRUPT, check.empty() ? "integrity check failed" : check);

  int columns = 0;
  bool layoutOk = true;
  rc = query("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
    int cid = sqlite3_column_int(s, 0);
    bool known = cid >= 0 && cid < 4 && ColumnText(s, 1) == kColumns[cid];
    if (!known || (cid == 0) != (sqlite3_column_int(s, 5) == 1)) layoutOk = false;
    ++columns;
  });
  if (rc != SQLITE_OK) return failWithMessage(rc);
  if (columns != 0 && (!layoutOk || columns != 4))
    return Fail(SQLITE_CORRUPT, "the prefs table has an unexpected layout");

  std::string mode;
  rc = query("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
  if (rc != SQLITE_OK) return failWithMessage(rc);
  if (mode != "wal") return Fail(SQLITE_CANTOPEN, "cannot keep a write-ahead log there (mode " + mode + ")");
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failWithMessage(rc);
  if (columns == 0) {
    rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failWithMessage(rc);
  }

  for (auto [sql, stmt] : {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_}, std::pair{kErase, &erase_},
                           std::pair{kEraseAll, &eraseAll_}}) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) return failWithMessage(rc);
  }
  // A file whose header forbids writing (or a lock that refuses it) shows only when a write begins:
  // try one now rather than fail every save later.
  rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs (key, type) VALUES ('', 0); ROLLBACK", nullptr,
                    nullptr, nullptr);
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
    std::string why = ErrorText(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return Fail(SQLITE_READONLY, "it cannot be written: " + why);
  }
  // The file opened is the one looked at, and its side files are plain files of the store's own.
  PathLook after = LookAt(file);
  if (after.kind != PathLook::OwnFile || (before.kind == PathLook::OwnFile && !(after.identity == before.identity))) {
    Release();
    return {Outcome::Odd,
            OddFileMessage(file, after.kind == PathLook::Odd ? after.what : "a file put in place of another")};
  }
  if (std::string odd = FindOdd(file); !odd.empty()) {
    Release();
    return {Outcome::Odd, odd};
  }
  identity_ = after.identity;
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  path_ = file;
  // A store just created holds nothing, so reads need not ask the file.
  complete_ = columns == 0;
  return {};
}

void SettingsStore::Release() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &erase_, &eraseAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

SettingsStore::~SettingsStore() {
  Checkpoint();
  Release();
}

bool SettingsStore::Checkpoint() {
  if (closed_) return false;
  if (!db_ && !(mayWriteAgain_ && TryToWriteAgain())) return false;
  if (!StillOurFile()) return false;
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  WriteLine("settings store: cannot fold the log into " + path_ + " (" + ErrorText(db_) +
            "); the values stay in the log");
  return false;
}

void SettingsStore::Close() {
  Checkpoint();
  Release();
  cache_.clear();
  complete_ = true;
  closed_ = true;
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view key) {
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.type == PrefType::None ? nullptr : &it->second;
  if (complete_ || !db_) return nullptr;

  ResetOnExit reset{select_};
  Entry entry;
  int rc = BindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    int type = sqlite3_column_int(select_, 0);
    sqlite3_int64 value = sqlite3_column_int64(select_, 1);
    if (type == kTypeInt && value >= INT_MIN && value <= INT_MAX) {
      entry.type = PrefType::Int;
      entry.i = static_cast<int>(value);
    } else if (type == kTypeText) {
      entry.type = PrefType::Text;
      entry.s = ColumnText(select_, 2);
    }
    // Any other row was not written by this store; it reads as absent.
  } else if (rc != SQLITE_DONE) {
    WriteLine("settings store: cannot read " + Quoted(key) + " from " + path_ + " (" + ErrorText(db_) +
              "); using the default");
    return nullptr;
  }
  auto it = cache_.emplace(std::string(key), std::move(entry)).first;
  return it->second.type == PrefType::None ? nullptr : &it->second;
}

bool SettingsStore::RefuseIfClosed(const char* verb, std::optional<std::string_view> key) {
  if (!closed_) return false;
  WriteLine("settings store: cannot " + Describe(verb, key) + " after the store was closed; ignored");
  return true;
}

bool SettingsStore::RunWrite(sqlite3_stmt* stmt, const char* verb, std::optional<std::string_view> key) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return true;
  int primary = rc & 0xff;
  if (primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
      primary == SQLITE_PERM) {
    // No room or no permission: the value is kept in memory with everything else (the caller then
    // calls GoOnInMemory once the statement is reset).
    failedWrite_ = ErrorText(db_);
    return true;
  }
  WriteLine("settings store: cannot " + Describe(verb, key) + " in " + path_ + " (" + ErrorText(db_) +
            "); nothing was changed");
  return false;
}

void SettingsStore::Remember(std::string_view key, Entry entry) {
  if (auto it = cache_.find(key); it != cache_.end())
    it->second = std::move(entry);
  else
    cache_.emplace(std::string(key), std::move(entry));
}

bool SettingsStore::HasKey(std::string_view key) { return Find(key) != nullptr; }

PrefType SettingsStore::TypeOf(std::string_view key) {
  const Entry* e = Find(key);
  return e ? e->type : PrefType::None;
}

int SettingsStore::GetInt(std::string_view key, int def) {
  const Entry* e = Find(key);
  return e && e->type == PrefType::Int ? e->i : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) {
  const Entry* e = Find(key);
  return e && e->type == PrefType::Text ? e->s : std::string(def);
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (RefuseIfClosed("save", key)) return;
  if (db_) {
    ResetOnExit reset{upsert_};
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kTypeInt);
    sqlite3_bind_int(upsert_, 3, value);
    sqlite3_bind_null(upsert_, 4);
    if (!RunWrite(upsert_, "save", key)) return;
  }
  Remember(key, Entry{PrefType::Int, value, {}});
  if (!failedWrite_.empty()) GoOnInMemory();
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (RefuseIfClosed("save", key)) return;
  if (db_) {
    ResetOnExit reset{upsert_};
    BindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, kTypeText);
    sqlite3_bind_null(upsert_, 3);
    BindText(upsert_, 4, value);
    if (!RunWrite(upsert_, "save", key)) return;
  }
  Remember(key, Entry{PrefType::Text, 0, std::string(value)});
  if (!failedWrite_.empty()) GoOnInMemory();
}

void SettingsStore::DeleteKey(std::string_view key) {
  if (RefuseIfClosed("delete", key)) return;
  if (!db_) erased_.emplace_back(key);
  if (db_) {
    ResetOnExit reset{erase_};
    BindText(erase_, 1, key);
    if (!RunWrite(erase_, "delete", key)) return;
  }
  if (!failedWrite_.empty()) {
    Remember(key, Entry{});
    GoOnInMemory();
    cache_.erase(std::string(key));
  } else if (!complete_) {
    Remember(key, Entry{});  // known absent, so the next read need not ask the file
  } else if (auto it = cache_.find(key); it != cache_.end()) {
    cache_.erase(it);
  }
}

void SettingsStore::DeleteAll() {
  if (RefuseIfClosed("erase all keys", std::nullopt)) return;
  if (!db_) {
    erasedAll_ = true;
    erased_.clear();
  }
  if (db_) {
    ResetOnExit reset{eraseAll_};
    if (!RunWrite(eraseAll_, "erase all keys", std::nullopt)) return;
  }
  if (!failedWrite_.empty()) GoOnInMemory();
  cache_.clear();
  complete_ = true;
}

// ---------------------------------------------------------------------------------------------------

namespace {
struct PrefsState {
  std::unique_ptr<SettingsStore> store;
  bool open = false;
};
PrefsState& State() {
  static PrefsState state;
  return state;
}
SettingsStore& Current() {
  PrefsState& s = State();
  if (!s.store) s.store = SettingsStore::InMemory();
  return *s.store;
}
}  // namespace

bool Prefs::Open(const std::string& path) {
  PrefsState& s = State();
  s.store.reset();  // releases the old file before the new one is opened
  s.store = SettingsStore::Open(path);
  s.open = true;
  return s.store->IsPersistent();
}

void Prefs::Close() {
  PrefsState& s = State();
  s.store = SettingsStore::InMemory();
  s.open = false;
}

bool Prefs::IsOpen() { return State().open; }
bool Prefs::IsPersistent() { return Current().IsPersistent(); }
std::string Prefs::SaveProblem() { return Current().SaveProblem(); }
bool Prefs::FileReplaced() { return Current().FileReplaced(); }
std::string Prefs::OddFile() { return Current().OddFile(); }
bool Prefs::HasKey(std::string_view key) { return Current().HasKey(key); }
PrefType Prefs::TypeOf(std::string_view key) { return Current().TypeOf(key); }
int Prefs::GetInt(std::string_view key, int def) { return Current().GetInt(key, def); }
std::string Prefs::GetString(std::string_view key, std::string_view def) { return Current().GetString(key, def); }
void Prefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
void Prefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
void Prefs::Checkpoint() { Current().Checkpoint(); }

std::optional<std::vector<SettingsStore::FileRow>> SettingsStore::ReadFileRows(const std::string& path) {
  sqlite3* db = nullptr;
  if (!FindOdd(path).empty() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_stmt* st = nullptr;
  std::optional<std::vector<FileRow>> rows;
  if (sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs ORDER BY key", -1, &st, nullptr) ==
      SQLITE_OK) {
    rows.emplace();
    auto text = [&](int col) {
      const unsigned char* t = sqlite3_column_text(st, col);
      return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("\x01null");
    };
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows->push_back({text(0), text(1) + '\0' + text(2) + '\0' + text(3)});
    if (rc != SQLITE_DONE) rows.reset();
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

}  // namespace eng

// Closing leaves an empty store in memory.
ENG_RESETS("state", [] { eng::Prefs::Close(); });
