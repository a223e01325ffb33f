#include "platform/core/process_state.h"

#include <utility>

namespace eng {
namespace {

struct Entry {
  std::string names;
  ResetFn reset;
};
// Filled while the program starts, from the namespace-scope constants of many files: a function's
// static, so that it exists before the first of them registers.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

bool RegisterReset(const char* names, ResetFn reset) {
  Entries().push_back({names, reset});
  return true;
}

void ResetProcessState() {
  for (const Entry& e : Entries()) e.reset();
}

std::vector<std::string> RegisteredResets() {
  std::vector<std::string> out;
  for (const Entry& e : Entries()) out.push_back(e.names);
  return out;
}

}  // namespace eng
