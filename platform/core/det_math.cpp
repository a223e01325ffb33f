#include "platform/core/det_math.h"

#include <cmath>  // std::sqrt only: correctly rounded on every target
#include <cstdint>
#include <cstring>
#include <limits>

namespace eng::det {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPiD = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735317720e-16;  // pi - kPiD
constexpr double kHalfPiD = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676588613e-17;
constexpr double kQuarterPiD = 7.85398163397448278999e-01;
constexpr double kQuarterPiLo = 3.06161699786838294307e-17;

// pi/2 in three parts of 33 bits each: k * part is exact for |k| < 2^20.
constexpr double kPio2_1 = 1.57079632673412561417e+00;
constexpr double kPio2_2 = 6.07710050630396597660e-11;
constexpr double kPio2_3 = 2.02226624871116645580e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

constexpr double kLn2Hi = 6.93147180369123816490e-01;  // 32 significant bits
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// The bits of a double and back (memcpy: the browser build's library has no std::bit_cast).
std::uint64_t BitsOf(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
double FromBits(std::uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

bool IsNaN(double v) { return v != v; }
double Abs(double v) { return v < 0 ? -v : v; }
bool SignBit(double v) { return (BitsOf(v) >> 63) != 0; }

// Nearest whole number, ties away from zero; |v| < 2^52.
double RoundNear(double v) {
  double r = static_cast<double>(static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5));
  return r;
}

// 2^k for -1022 <= k <= 1023.
double Pow2(int k) { return FromBits(static_cast<std::uint64_t>(k + 1023) << 52); }

// sin and cos on [-pi/4, pi/4] (Taylor series; the first dropped term is below 1e-19).
double SinKernel(double r) {
  double z = r * r;
  double p = 1.0 / 355687428096000.0;  // 1/17!
  p = p * z - 1.0 / 1307674368000.0;   // 1/15!
  p = p * z + 1.0 / 6227020800.0;      // 1/13!
  p = p * z - 1.0 / 39916800.0;        // 1/11!
  p = p * z + 1.0 / 362880.0;          // 1/9!
  p = p * z - 1.0 / 5040.0;            // 1/7!
  p = p * z + 1.0 / 120.0;             // 1/5!
  p = p * z - 1.0 / 6.0;               // 1/3!
  return r + r * z * p;
}
double CosKernel(double r) {
  double z = r * r;
  double p = 1.0 / 20922789888000.0;  // 1/16!
  p = p * z - 1.0 / 87178291200.0;    // 1/14!
  p = p * z + 1.0 / 479001600.0;      // 1/12!
  p = p * z - 1.0 / 3628800.0;        // 1/10!
  p = p * z + 1.0 / 40320.0;          // 1/8!
  p = p * z - 1.0 / 720.0;            // 1/6!
  p = p * z + 1.0 / 24.0;             // 1/4!
  return 1.0 - 0.5 * z + z * z * p;
}

// Reduces x to r in [-pi/4, pi/4] with x = r + q * pi/2; returns q mod 4.
int Reduce(double x, double& r) {
  if (Abs(x) <= kQuarterPiD) {
    r = x;
    return 0;
  }
  double k = RoundNear(x * kTwoOverPi);
  if (Abs(k) >= 1048576.0) {
    // Beyond a million turns the game never goes; fold into one turn by an exact remainder of 2*pi
    // (as a double) first, which keeps the result a well-defined, target-independent value.
    double turn = 2 * kPiD;
    double q = static_cast<double>(static_cast<std::int64_t>(x / turn));
    x = x - q * turn;  // approximate, but the same everywhere
    k = RoundNear(x * kTwoOverPi);
  }
  r = ((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_3;
  std::int64_t q = static_cast<std::int64_t>(k);
  return static_cast<int>(q & 3);
}

double SinD(double x) {
  double r;
  switch (Reduce(x, r)) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}
double CosD(double x) {
  double r;
  switch (Reduce(x, r)) {
    case 0: return CosKernel(r);
    case 1: return -SinKernel(r);
    case 2: return -CosKernel(r);
    default: return SinKernel(r);
  }
}

// atan on [0, 1].
double AtanUnit(double t) {
  // Above tan(pi/8), atan(t) = pi/4 + atan((t - 1) / (t + 1)), leaving |u| <= tan(pi/8).
  double base = 0, baseLo = 0, u = t;
  if (t > 0.41421356237309503) {
    base = kQuarterPiD;
    baseLo = kQuarterPiLo;
    u = (t - 1) / (t + 1);
  }
  // Taylor series u - u^3/3 + u^5/5 ...; with u^2 <= 0.1716 the first dropped term is below 1e-18.
  double z = u * u;
  double p = 0;
  for (int n = 24; n >= 1; --n) p = p * z + ((n & 1) ? -1.0 : 1.0) / (2 * n + 1);
  return base + (u + u * z * p + baseLo);
}

double Atan2D(double y, double x) {
  if (IsNaN(x) || IsNaN(y)) return kNaN;
  double ay = Abs(y), ax = Abs(x);
  double a;
  if (ay == 0) {
    a = SignBit(x) ? kPiD : 0.0;
    return SignBit(y) ? -a : a;
  }
  if (ax == kInf && ay == kInf) {
    a = x < 0 ? 3 * kQuarterPiD : kQuarterPiD;
  } else if (ay <= ax) {
    a = AtanUnit(ay / ax);
    if (x < 0) a = (kPiD - a) + kPiLo;
  } else {
    a = (kHalfPiD - AtanUnit(ax / ay)) + kHalfPiLo;
    if (x < 0) a = (kPiD - a) + kPiLo;
  }
  return y < 0 ? -a : a;
}

double ExpD(double x) {
  if (IsNaN(x)) return kNaN;
  if (x > 709.0) return kInf;
  if (x < -745.0) return 0.0;
  double k = RoundNear(x * kInvLn2);
  double r = (x - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2
  double p = 1.0;
  for (int n = 18; n >= 1; --n) p = 1.0 + p * r / n;  // Taylor series, first dropped term below 1e-22
  int ik = static_cast<int>(k);
  // Split the scale so a result near the bottom of the range still comes out right.
  if (ik < -1000) return p * Pow2(ik + 200) * Pow2(-200);
  if (ik > 1000) return p * Pow2(ik - 200) * Pow2(200);
  return p * Pow2(ik);
}

double LogD(double x) {
  if (IsNaN(x) || x < 0) return kNaN;
  if (x == 0) return -kInf;
  if (x == kInf) return kInf;
  std::uint64_t bits = BitsOf(x);
  int e = static_cast<int>((bits >> 52) & 0x7ff);
  if (e == 0) {  // subnormal: bring into the normal range first
    x *= Pow2(54);
    bits = BitsOf(x);
    e = static_cast<int>((bits >> 52) & 0x7ff) - 54;
  }
  int k = e - 1023;
  double m = FromBits((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);  // [1, 2)
  if (m > 1.41421356237309504880) {
    m *= 0.5;
    ++k;
  }
  // log(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716.
  double s = (m - 1) / (m + 1);
  double z = s * s;
  double p = 0;
  for (int n = 14; n >= 1; --n) p = p * z + 1.0 / (2 * n + 1);
  double lm = 2 * s + 2 * s * z * p;
  return k * kLn2Hi + (lm + k * kLn2Lo);
}

bool IsWhole(double v) {
  if (Abs(v) >= 4503599627370496.0) return true;  // 2^52 and beyond are all whole
  return static_cast<double>(static_cast<std::int64_t>(v)) == v;
}
bool IsOdd(double v) {
  if (Abs(v) >= 9007199254740992.0) return false;  // 2^53 and beyond are all even
  return (static_cast<std::int64_t>(v) & 1) != 0;
}

}  // namespace

float Sin(float radians) {
  if (radians == 0) return 0.0f;  // what the series gives for either zero; most objects are not turned
  double x = radians;
  if (IsNaN(x) || Abs(x) == kInf) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(SinD(x));
}

float Cos(float radians) {
  if (radians == 0) return 1.0f;
  double x = radians;
  if (IsNaN(x) || Abs(x) == kInf) return std::numeric_limits<float>::quiet_NaN();
  return static_cast<float>(CosD(x));
}

float Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }

float Acos(float x) {
  double d = x;
  if (IsNaN(d) || d > 1 || d < -1) return std::numeric_limits<float>::quiet_NaN();
  // (1 - d)(1 + d) is exact in double for a float d; the square root is correctly rounded everywhere.
  double s = (1 - d) * (1 + d);
  double root = s > 0 ? std::sqrt(s) : 0.0;
  return static_cast<float>(Atan2D(root, d));
}

float Exp(float x) { return static_cast<float>(ExpD(x)); }

float Log(float x) { return static_cast<float>(LogD(x)); }

float Pow(float base, float exponent) {
  double b = base, e = exponent;
  if (e == 0 || b == 1) return 1.f;
  if (IsNaN(b) || IsNaN(e)) return std::numeric_limits<float>::quiet_NaN();
  bool negate = false;
  if (b < 0 || (b == 0 && SignBit(b))) {
    if (!IsWhole(e)) return std::numeric_limits<float>::quiet_NaN();
    negate = IsOdd(e);
    b = -b;
  }
  double r;
  if (b == 0)
    r = e > 0 ? 0.0 : kInf;
  else if (b == kInf)
    r = e > 0 ? kInf : 0.0;
  else
    r = ExpD(e * LogD(b));
  return static_cast<float>(negate ? -r : r);
}

}  // namespace eng::det
