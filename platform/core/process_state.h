#pragma once
// Process-wide state: the statics that outlive a scene (installed ports, link slots, tables, clocks,
// the settings store). Each registers, in the file that owns it, how it returns to its state at
// program start, and ResetProcessState() runs every reset, so a test fixture starts from one known
// state with one call instead of resetting its own pick of globals by hand.
//
//   ENG_RESETS("levelConfig mapConfig", [] { ConfigTables::ClearTables(); });
//
// The names are those of the statics the reset covers; tools/check_globals.py (the "globals" test)
// finds every mutable static of the game and the engine layer and fails for one that no reset names.
#include <string>
#include <vector>

namespace eng {

using ResetFn = void (*)();

// Registers the reset of the statics named in `names` (separated by spaces); returns true, so that a
// namespace-scope constant registers it when the program starts.
bool RegisterReset(const char* names, ResetFn reset);
// Runs every registered reset, in the order they were registered.
void ResetProcessState();
// The names given to the registered resets, in that order.
std::vector<std::string> RegisteredResets();

}  // namespace eng

#define ENG_RESETS_CONCAT2(a, b) a##b
#define ENG_RESETS_CONCAT(a, b) ENG_RESETS_CONCAT2(a, b)
#define ENG_RESETS(names, ...) \
  [[maybe_unused]] static const bool ENG_RESETS_CONCAT(eng_resets_, __LINE__) = ::eng::RegisterReset(names, __VA_ARGS__)
