#pragma once
// The time of each timed iteration, for the slow tail that a mean hides: a worst-case figure is
// about the slowest steps and frames as much as the typical one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

class StepTimes {
 public:
  using Clock = std::chrono::steady_clock;
  void Start() { t0_ = Clock::now(); }
  void Stop() { ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0_).count()); }

  // The p-th percentile (0..100) in milliseconds, 0 with no samples.
  double Percentile(double p) const {
    if (ms_.empty()) return 0;
    std::vector<double> v = ms_;
    size_t k = std::min(v.size() - 1, size_t(p / 100.0 * double(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
  }
  // Counters `prefix`p99_ms and `prefix`max_ms on the benchmark.
  void Report(benchmark::State& state, const std::string& prefix = "") const {
    state.counters[prefix + "p99_ms"] = Percentile(99);
    state.counters[prefix + "max_ms"] = Percentile(100);
  }

 private:
  Clock::time_point t0_;
  std::vector<double> ms_;
};

}  // namespace bench
