// The game's own maths functions: close to the true value everywhere the game uses them, and the same
// bits on every target (the digest is compared again by the browser check).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>

#include "platform/core/det_math.h"
#include "tests/platform/det_math_digest.h"

namespace {

// Distance in units of the last place between a float result and the true value.
double UlpError(float got, long double truth) {
  float near = static_cast<float>(truth);
  // A true value too big for a float scores 0 only when the result is infinity with the same sign;
  // otherwise 1e9 fails the limit of 1. The pow sweep gets here: 0.135 to the power -50 is about
  // 3e43, above the float maximum of about 3.4e38.
  if (std::isinf(near)) return std::isinf(got) && std::signbit(got) == std::signbit(near) ? 0 : 1e9;
  // The unit is the gap to the next float away from zero, so it grows with the value: about 1.2e-7
  // at 1.
  float ulp = std::nextafter(std::fabs(near), std::numeric_limits<float>::infinity()) - std::fabs(near);
  if (near == 0) ulp = std::numeric_limits<float>::denorm_min();
  // The subtraction is done in long double, since a float one would round the very error being
  // measured. A correctly rounded result scores at most 0.5.
  return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / ulp);
}

struct Sweep {
  const char* name;
  float from, to;
  int steps;
  std::function<float(float)> ours;
  std::function<long double(long double)> truth;
};

TEST(DetMathTest, EachFunctionIsWithinOneUlpOfTheTrueValueOverItsRange) {
  // Some functions get several ranges because even spacing leaves gaps: sin over -100 to 100 moves
  // by 0.0005, too coarse close to zero. The pow references widen the floats 0.135f and 1.f / 60,
  // not the decimal numbers, so the rounding of those inputs is not counted as an error of Pow.
  const Sweep sweeps[] = {
      {"sin", -100.f, 100.f, 400000, eng::det::Sin, [](long double x) { return std::sin(x); }},
      {"cos", -100.f, 100.f, 400000, eng::det::Cos, [](long double x) { return std::cos(x); }},
      {"sin small", -1e-3f, 1e-3f, 20000, eng::det::Sin, [](long double x) { return std::sin(x); }},
      {"sin far", -2e5f, 2e5f, 200000, eng::det::Sin, [](long double x) { return std::sin(x); }},
      {"cos far", -2e5f, 2e5f, 200000, eng::det::Cos, [](long double x) { return std::cos(x); }},
      {"acos", -1.f, 1.f, 200000, eng::det::Acos, [](long double x) { return std::acos(x); }},
      {"exp", -87.f, 88.f, 200000, eng::det::Exp, [](long double x) { return std::exp(x); }},
      {"log", 1e-30f, 10.f, 200000, eng::det::Log, [](long double x) { return std::log(x); }},
      {"log wide", 1.f, 1e30f, 200000, eng::det::Log, [](long double x) { return std::log(x); }},
      {"pow base 0.135", -50.f, 50.f, 100000, [](float e) { return eng::det::Pow(0.135f, e); },
       [](long double e) { return std::pow(static_cast<long double>(0.135f), e); }},
      {"pow exponent 1/60", 1e-6f, 4.f, 100000, [](float b) { return eng::det::Pow(b, 1.f / 60); },
       [](long double b) { return std::pow(b, static_cast<long double>(1.f / 60)); }},
  };
  for (const auto& s : sweeps) {
    double worst = 0;
    float worstAt = 0;
    for (int i = 0; i <= s.steps; ++i) {
      // Worked out from i instead of added up, so rounding does not pile up along the sweep. For
      // acos the last point, i = 200000, is exactly 1 and stays inside the domain.
      float x = s.from + (s.to - s.from) * static_cast<float>(i) / static_cast<float>(s.steps);
      double e = UlpError(s.ours(x), s.truth(x));
      if (e > worst) worst = e, worstAt = x;
    }
    EXPECT_LE(worst, 1.0) << s.name << " is " << worst << " ulp off at " << worstAt;
  }
  // atan2 over a grid through all four quadrants and the axes.
  double worst = 0;
  for (int i = -300; i <= 300; ++i)
    for (int j = -300; j <= 300; ++j) {
      float y = static_cast<float>(i) * 0.173f, x = static_cast<float>(j) * 0.0119f;
      worst = std::max(worst, UlpError(eng::det::Atan2(y, x), std::atan2(static_cast<long double>(y), x)));
    }
  EXPECT_LE(worst, 1.0) << "atan2";
}

TEST(DetMathTest, EdgeValuesFollowTheCLibrary) {
  struct Case {
    const char* what;
    float got, want;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // exp(100), about 2.7e43, overflows to infinity; exp(-200), about 1.4e-87, lies below the
  // smallest denormal and becomes 0.
  const Case cases[] = {
      {"atan2(0, 0)", eng::det::Atan2(0.f, 0.f), 0.f},
      {"atan2(0, -0)", eng::det::Atan2(0.f, -0.f), std::atan2(0.f, -0.f)},
      {"atan2(-0, -1)", eng::det::Atan2(-0.f, -1.f), std::atan2(-0.f, -1.f)},
      {"atan2(1, 0)", eng::det::Atan2(1.f, 0.f), std::atan2(1.f, 0.f)},
      {"atan2(-1, 0)", eng::det::Atan2(-1.f, 0.f), std::atan2(-1.f, 0.f)},
      {"atan2(inf, -inf)", eng::det::Atan2(inf, -inf), std::atan2(inf, -inf)},
      {"atan2(1, -inf)", eng::det::Atan2(1.f, -inf), std::atan2(1.f, -inf)},
      {"sin(0)", eng::det::Sin(0.f), 0.f},
      {"cos(0)", eng::det::Cos(0.f), 1.f},
      {"acos(1)", eng::det::Acos(1.f), 0.f},
      {"acos(-1)", eng::det::Acos(-1.f), std::acos(-1.f)},
      {"exp(0)", eng::det::Exp(0.f), 1.f},
      {"exp(100)", eng::det::Exp(100.f), inf},
      {"exp(-200)", eng::det::Exp(-200.f), 0.f},
      {"log(1)", eng::det::Log(1.f), 0.f},
      {"log(0)", eng::det::Log(0.f), -inf},
      {"pow(2, 10)", eng::det::Pow(2.f, 10.f), 1024.f},
      {"pow(-2, 3)", eng::det::Pow(-2.f, 3.f), -8.f},
      {"pow(0, 2)", eng::det::Pow(0.f, 2.f), 0.f},
      {"pow(0, -1)", eng::det::Pow(0.f, -1.f), inf},
      {"pow(5, 0)", eng::det::Pow(5.f, 0.f), 1.f},
  };
  // Bits are compared because 0 and -0 are equal as floats, yet the sign of a zero picks the
  // result here: atan2(0, -0) is pi and atan2(-0, -1) is -pi.
  for (const auto& c : cases)
    EXPECT_EQ(std::bit_cast<std::uint32_t>(c.got), std::bit_cast<std::uint32_t>(c.want)) << c.what;
  // NaN is not equal to itself and has many bit patterns, so these cases cannot go in the table
  // above.
  EXPECT_TRUE(std::isnan(eng::det::Acos(1.5f)));
  EXPECT_TRUE(std::isnan(eng::det::Log(-1.f)));
  EXPECT_TRUE(std::isnan(eng::det::Pow(-2.f, 0.5f)));
  EXPECT_TRUE(std::isnan(eng::det::Sin(std::numeric_limits<float>::infinity())));
}

TEST(DetMathTest, TheTableOfResultsHasTheRecordedBits) {
  const std::uint64_t got = detmath_table::DetMathDigest();
  // Stricter than the sweeps: a result can move and stay within one ulp, yet still change the
  // digest.
  EXPECT_EQ(got, detmath_table::kDetMathDigest) << "digest is 0x" << std::hex << got;
}

}  // namespace
