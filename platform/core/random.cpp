#include "platform/core/random.h"
#include "platform/core/process_state.h"

namespace eng {
namespace {
uint64_t g_seed = 20261222;
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(g_seed);
  return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  Gen().seed(seed);
}
uint64_t Random::CurrentSeed() { return g_seed; }
std::mt19937_64& Random::Engine() { return Gen(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Unbiased draw without relying on the standard distributions, whose output differs between
  // library versions; replays must give the same numbers everywhere.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Gen()();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::Value() {
  // 24 random bits spread over [0, 1] with both ends reachable.
  return static_cast<float>(Gen()() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

}  // namespace eng

ENG_RESETS("g_seed", [] { eng::Random::Seed(20261222); });
