/*
 * Folds the store's rows and then the live blocks into one running 64-bit hash, each step starting
 * from the value the last one left, so the order of the field's children counts too.
 */
#include "app/state_hash.h"

#include <cstdio>

#include "game/block.h"
#include "game/play_field.h"
#include "platform/store/settings_store.h"
#include "progress/user_data.h"

namespace app {

uint64_t Fnv1a(const std::string& text, uint64_t h) {
  // Read as unsigned, so that a byte above 127 is not sign-extended into the hash's upper bits.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

namespace {

// Every row but the clock stamps, in key order, into `h`; the number of rows, or -1 when the file
// cannot be read.
int HashRows(const std::string& file, uint64_t& h) {
  auto rows = eng::SettingsStore::ReadFileRows(file);
  if (!rows) return -1;
  int n = 0;
  for (const eng::SettingsStore::FileRow& r : *rows) {
    if (UserData::IsClockStampKey(r.key)) continue;
    // The zero byte keeps key and value apart: "ab" with "c" hashes differently from "a" with
    // "bc".
    h = Fnv1a(r.key + '\0' + r.value + '\n', h);
    ++n;
  }
  return n;
}

}  // namespace

StateDigest DigestState(const std::string& storeFile) {
  StateDigest d;
  uint64_t h = Fnv1a("rows\n");
  // Without a persistent store the file is not opened, and h carries the label alone.
  d.rows = eng::Prefs::IsPersistent() ? HashRows(storeFile, h) : -1;
  h = Fnv1a("blocks\n", h);
  if (PlayField* g = PlayField::instance; g && g->m_Enemy_Tra) {
    for (int i = 0; i < g->m_Enemy_Tra->childCount(); ++i) {
      eng::GameObject* b = g->m_Enemy_Tra->GetChild(i);
      if (b->destroyed() || !b->activeSelf()) continue;
      eng::Vec3 p = b->transform().position();
      const Block* e = b->GetComponent<Block>();
      char line[96];
      // Positions enter rounded to four decimals; a child without a Block still counts, with
      // zeros.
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
