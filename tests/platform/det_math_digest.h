#pragma once
// One digest over the bit patterns of the game's own maths functions on a fixed table of inputs. The
// desktop tests and the browser check both compare it with kDetMathDigest, so the two targets are known to
// give the same bits.
#include <cstdint>
#include <cstring>

#include "platform/core/det_math.h"

namespace detmath_table {

// Printed by the desktop test when it differs (recorded from the desktop build).
inline constexpr std::uint64_t kDetMathDigest = 0x01150bd51d88097cULL;

struct Digest {
  std::uint64_t h = 1469598103934665603ULL;
  void Add(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    for (int i = 0; i < 4; ++i) {
      h ^= (b >> (8 * i)) & 0xff;
      h *= 1099511628211ULL;
    }
  }
};

inline std::uint64_t DetMathDigest() {
  using namespace eng::det;
  Digest d;
  for (int i = 0; i <= 60000; ++i) {  // radians -400 .. 422
    float x = -400.f + static_cast<float>(i) * 0.0137f;
    d.Add(Sin(x));
    d.Add(Cos(x));
  }
  for (int i = -2880; i <= 2880; ++i) {  // whole and quarter degrees the game turns by, -720 .. 720
    float x = static_cast<float>(i) * 0.25f * (3.14159265358979323846f / 180.f);
    d.Add(Sin(x));
    d.Add(Cos(x));
  }
  for (int i = -150; i <= 150; ++i)
    for (int j = -150; j <= 150; ++j) d.Add(Atan2(static_cast<float>(i) * 0.0371f, static_cast<float>(j) * 0.0293f));
  for (int i = 0; i <= 20000; ++i) d.Add(Acos(-1.f + static_cast<float>(i) * 0.0001f));
  for (int i = 0; i <= 20000; ++i) d.Add(Exp(-40.f + static_cast<float>(i) * 0.00613f));
  for (int i = 1; i <= 20000; ++i) d.Add(Log(static_cast<float>(i) * 0.0517f));
  for (int i = 0; i <= 200; ++i)
    for (int j = 0; j <= 100; ++j) d.Add(Pow(static_cast<float>(i) * 0.005f, static_cast<float>(j) * 0.031f));
  return d.h;
}

}  // namespace detmath_table
