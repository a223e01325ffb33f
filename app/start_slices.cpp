/*
 * Keeps work as functions that say whether they have more to do, calls the front one once a turn,
 * and records how long each call took for the longest-turn search and the log line.
 */
#include "app/start_slices.h"

#include <chrono>
#include <cstdio>

#include "platform/resources/resources.h"

namespace app {

void StartSlices::Add(std::string name, std::function<void()> work) {
  // Wrapped to return false, so the slice ends after its one turn.
  slices_.push_back({std::move(name), [work = std::move(work)] {
                       work();
                       return false;
                     }});
}

void StartSlices::AddParts(std::string name, std::function<bool()> more) {
  slices_.push_back({std::move(name), std::move(more), true});
}

bool StartSlices::RunNext() {
  if (Done()) return false;
  // The work must not add slices while it runs: s refers into slices_, which may move when it
  // grows.
  Slice& s = slices_[next_];
  auto t0 = std::chrono::steady_clock::now();
  const bool more = s.more();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The count goes up before it is used, so parts are numbered from 1.
  turns_.push_back({s.inParts ? s.name + "/" + std::to_string(++s.partsRun) : s.name, ms});
  if (!more) ++next_;
  return true;
}

bool StartSlices::Done() const { return next_ >= slices_.size() || eng::Startup::Failed(); }

const StartSlices::Turn* StartSlices::Longest() const {
  const Turn* longest = nullptr;
  for (const Turn& t : turns_)
    if (!longest || t.ms > longest->ms) longest = &t;
  return longest;
}

std::string StartSlices::Profile() const {
  std::string out;
  for (const Turn& t : turns_) {
    char ms[32];
    std::snprintf(ms, sizeof ms, " %.1f", t.ms);
    out += (out.empty() ? "" : ", ") + t.name + ms;
  }
  return out;
}

}  // namespace app
