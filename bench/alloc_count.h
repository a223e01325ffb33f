#pragma once
// Heap allocations counted across the benchmark binary (operator new replaced in alloc_count.cpp),
// so a benchmark can report how many a frame or a step makes.
#include <cstdint>

namespace bench {

// Allocations made so far by this thread's code (all threads, in practice: benchmarks run on one).
uint64_t Allocations();

}  // namespace bench
