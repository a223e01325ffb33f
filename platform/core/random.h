#pragma once
// The game's one random source. Integer draws exclude the upper bound (Range(2, 5) gives 2, 3 or 4);
// float draws include both bounds. Seeded once at start-up (--seed, the driver's "seed").
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  // a .. b-1; returns a when b <= a.
  static int Range(int a, int b);
  // a .. b inclusive (either order).
  static float Range(float a, float b);
  static float Value();  // 0 .. 1 inclusive
  static std::mt19937_64& Engine();
};

}  // namespace eng
