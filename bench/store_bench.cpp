// What the progress store costs: reads from its cache and from the file, int and text saves (each its
// own transaction), and opening and closing a typical progress file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace {
namespace fs = std::filesystem;
using eng::SettingsStore;

// One folder for the whole run, removed at exit.
class BenchDir {
 public:
  BenchDir() {
    std::string tmpl = (fs::temp_directory_path() / "pixelshot-store-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

const BenchDir& Dir() {
  static BenchDir dir;
  return dir;
}

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("UnlockedMap_" + std::to_string(i) + "_0");
  return keys;
}

// A store file holding `keys` (ints), written in one go.
void MakeFile(const std::string& path, const std::vector<std::string>& keys) {
  if (fs::exists(path)) return;
  SettingsStore::Open(path);  // creates the table
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO prefs (key, type, int_value) VALUES (?1, 1, ?2)", -1, &insert, nullptr);
  for (size_t i = 0; i < keys.size(); ++i) {
    sqlite3_bind_text(insert, 1, keys[i].c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 2, static_cast<int>(i));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void BM_StoreReadCached(benchmark::State& state) {
  auto store = SettingsStore::Open(Dir().File("cached.db"));
  store->SetInt("recentlevel", 12);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("recentlevel", 1));
}
BENCHMARK(BM_StoreReadCached);

// Every read is of a key this store has not read yet, so it goes to SQLite.
void BM_StoreReadUncached(benchmark::State& state) {
  static const std::vector<std::string> keys = Keys(20000);
  std::string path = Dir().File("uncached.db");
  MakeFile(path, keys);
  auto store = SettingsStore::Open(path);
  size_t next = 0;
  for (auto _ : state) {
    if (next == keys.size()) {
      state.PauseTiming();
      store.reset();
      store = SettingsStore::Open(path);
      next = 0;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(store->GetInt(keys[next++]));
  }
}
BENCHMARK(BM_StoreReadUncached)->UseRealTime();

void BM_StoreSetInt(benchmark::State& state) {
  auto store = SettingsStore::Open(Dir().File("set_int.db"));
  int i = 0;
  for (auto _ : state) store->SetInt("DestroyBlockSum", ++i);
}
BENCHMARK(BM_StoreSetInt)->UseRealTime();

void BM_StoreSetString(benchmark::State& state) {
  auto store = SettingsStore::Open(Dir().File("set_text.db"));
  std::vector<std::string> golds;
  for (int i = 0; i < 64; ++i) golds.push_back(std::to_string(1000 + 250 * i));
  size_t i = 0;
  for (auto _ : state) store->SetString("Gold", golds[++i % golds.size()]);
}
BENCHMARK(BM_StoreSetString)->UseRealTime();

// A progress file of a player some way into the game (about 300 keys), opened (with its integrity
// check) and closed.
void BM_StoreOpenClose(benchmark::State& state) {
  std::string path = Dir().File("open_close.db");
  MakeFile(path, Keys(300));
  for (auto _ : state) {
    auto store = SettingsStore::Open(path);
    benchmark::DoNotOptimize(store->IsPersistent());
    store->Close();
  }
}
BENCHMARK(BM_StoreOpenClose)->UseRealTime();

// The same with one save in between, so that closing folds the log back into the file.
void BM_StoreOpenSaveClose(benchmark::State& state) {
  std::string path = Dir().File("open_save_close.db");
  MakeFile(path, Keys(300));
  int i = 0;
  for (auto _ : state) {
    auto store = SettingsStore::Open(path);
    store->SetInt("EveryDay_LoginGameNum", ++i);
    store->Close();
  }
}
BENCHMARK(BM_StoreOpenSaveClose)->UseRealTime();

// The store the game's unit tests run on before a file is opened.
void BM_StoreMemorySetGet(benchmark::State& state) {
  auto store = SettingsStore::InMemory();
  int i = 0;
  for (auto _ : state) {
    store->SetInt("key", ++i);
    benchmark::DoNotOptimize(store->GetInt("key"));
  }
}
BENCHMARK(BM_StoreMemorySetGet);

}  // namespace
