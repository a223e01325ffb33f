#include "app/state_hash.h"

#include <sqlite3.h>

#include <cstdio>

#include "game/zk_enemy.h"
#include "game/zk_game.h"
#include "platform/store/settings_store.h"

namespace app {

uint64_t Fnv1a(const std::string& text, uint64_t h) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool IsClockStampKey(const std::string& key) { return key.rfind("today", 0) == 0 || key.rfind("time_", 0) == 0; }

namespace {

// Every row but the clock stamps, in key order, into `h`; the number of rows, or -1 when the file
// cannot be read.
int HashRows(const std::string& file, uint64_t& h) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return -1;
  }
  sqlite3_busy_timeout(db, 200);
  sqlite3_stmt* st = nullptr;
  int rows = -1;
  if (sqlite3_prepare_v2(db, "SELECT key, type, int_value, text_value FROM prefs ORDER BY key", -1, &st, nullptr) ==
      SQLITE_OK) {
    rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("\x01null");
      };
      std::string key = text(0);
      if (IsClockStampKey(key)) continue;
      h = Fnv1a(key + '\0' + text(1) + '\0' + text(2) + '\0' + text(3) + '\n', h);
      ++rows;
    }
    if (rc != SQLITE_DONE) rows = -1;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

}  // namespace

StateDigest DigestState(const std::string& storeFile) {
  StateDigest d;
  uint64_t h = Fnv1a("rows\n");
  d.rows = eng::Prefs::IsPersistent() ? HashRows(storeFile, h) : -1;
  h = Fnv1a("blocks\n", h);
  if (ZK_Game* g = ZK_Game::instance; g && g->m_Enemy_Tra) {
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i) {
      eng::GameObject* b = g->m_Enemy_Tra->GetChild(i);
      if (b->destroyed() || !b->activeSelf()) continue;
      eng::Vec3 p = b->transform().position();
      const ZK_Enemy* e = b->GetComponent<ZK_Enemy>();
      char line[96];
      std::snprintf(line, sizeof line, "%.4f %.4f %d %d\n", p.x, p.y, e ? e->blood : 0, e ? e->harm : 0);
      h = Fnv1a(line, h);
      ++d.blocks;
    }
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  d.hash = hex;
  return d;
}

}  // namespace app
