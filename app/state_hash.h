#pragma once
// A fingerprint of where a run stands: every row of the progress store and every live block on the
// play field. Two runs that played the same game give the same fingerprint.
#include <cstdint>
#include <string>

namespace app {

struct StateDigest {
  std::string hash;  // 16 hex digits
  int rows = 0;      // store rows taken in; -1 when the store is not a file (nothing to read)
  int blocks = 0;    // live blocks taken in
};

// Reads the rows straight from the store's file (SettingsStore::ReadFileRows: what was written, not
// what a cache holds). The rows that stamp the wall clock (UserData::IsClockStampKey) say when the
// run happened, not what it played, and are left out.
StateDigest DigestState(const std::string& storeFile);

// The 64-bit FNV-1a hash of `text`, continuing from `h`.
uint64_t Fnv1a(const std::string& text, uint64_t h = 1469598103934665603ull);

}  // namespace app
