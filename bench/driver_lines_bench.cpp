// What reading driver lines costs when a line is far longer than any command: a line of 1, 50 or 300
// MB fed in reads of 64 KB (as standard input comes), then a short line. The time should grow with the
// line's length, not with its square, and the memory held should stay near the 1 MB a line may have
// (held_mb: the growth of the process's resident size while the line was read).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/driver/line_reader.h"

namespace {

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096 / (1 << 20);
}

void BM_DriverLineFarTooLong(benchmark::State& state) {
  const size_t lineBytes = static_cast<size_t>(state.range(0)) << 20;
  const std::string chunk(65536, 'x');
  double held = 0;
  for (auto _ : state) {
    double before = ResidentMb();
    eng::DriverLineReader reader;
    for (size_t fed = 0; fed < lineBytes; fed += chunk.size()) reader.Feed(chunk);
    reader.Feed("\nstate\n");
    eng::DriverLineReader::Line line;
    int lines = 0;
    while (reader.Next(line)) ++lines;
    benchmark::DoNotOptimize(lines);
    held = std::max(held, ResidentMb() - before);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(lineBytes));
  state.counters["held_mb"] = held;
}
BENCHMARK(BM_DriverLineFarTooLong)->Arg(1)->Arg(50)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
