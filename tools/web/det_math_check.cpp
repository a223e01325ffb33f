// Built for the browser by tools/web/check.sh and run under node: the game's own maths functions must give
// the digest the desktop tests recorded.
#include <cstdio>

#include "tests/platform/det_math_digest.h"

int main() {
  const auto got = detmath_table::DetMathDigest();
  std::printf("maths digest %016llx (desktop %016llx)\n", static_cast<unsigned long long>(got),
              static_cast<unsigned long long>(detmath_table::kDetMathDigest));
  return got == detmath_table::kDetMathDigest ? 0 : 1;
}
