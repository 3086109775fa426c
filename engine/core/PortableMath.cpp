#include "engine/core/PortableMath.h"

#include <cmath>  // sqrt and signbit only
#include <cstdint>
#include <cstring>
#include <limits>

// Only IEEE double add, subtract, multiply, divide and square root, and conversions to integers,
// each rounded correctly by every platform, so the same input gives the same bits everywhere. No call reaches
// the C library's transcendental functions.
namespace engine::PortableMath {
namespace {

constexpr double kPiD = 3.14159265358979311600e+00;
constexpr double kHalfPiD = 1.57079632679489655800e+00;
constexpr double kQuarterPiD = 7.85398163397448278999e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three parts whose first two have 33 significant bits, so n times either is exact for
// n < 2^20 and the reduction loses nothing there.
constexpr double kPio2Part1 = 1.57079632673412561417e+00;
constexpr double kPio2Part2 = 6.07710050630396597660e-11;
constexpr double kPio2Part3 = 2.02226624879595063154e-21;
// Above this |x| the integer reduction below takes over (n would reach 2^20).
constexpr float kMediumReductionLimit = 1048576.0f;

// 2/pi in binary, 32 bits a word, behind one word of zeros (the bits left of the point).
constexpr uint32_t kTwoOverPiBits[] = {0x00000000, 0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599,
                                       0x3C439041, 0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0};

uint32_t FloatBits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  return u;
}

float Nan() { return std::numeric_limits<float>::quiet_NaN(); }
bool IsNan(float x) { return x != x; }
float Abs(float x) { return x < 0 ? -x : x; }
double AbsD(double x) { return x < 0 ? -x : x; }

// 32 bits of kTwoOverPiBits starting at bit `first` (0: the table's first bit).
uint32_t TwoOverPiWindow(int first) {
  const int word = first / 32, shift = first % 32;
  const uint32_t hi = kTwoOverPiBits[word] << shift;
  return shift == 0 ? hi : hi | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

// The reduction of large arguments, out of line: the game's angles never come here.
__attribute__((noinline)) int ReduceLarge(float x, double* r) {
  // |x| = m 2^e with m a 24-bit integer and e >= -3. The bits of 2/pi that m 2^e (2/pi) mod 4
  // needs are those from position e-1 after the point on; 96 of them times m, mod 2^96, holds
  // x (2/pi) mod 4 with 2 integer bits and 94 fraction bits, of which the top 64 are kept.
  const uint32_t bits = FloatBits(Abs(x));
  const uint64_t m = (bits & 0x7fffff) | 0x800000;
  const int e = int(bits >> 23) - 150;
  const int first = e - 1 + 32 - 1;  // table bit index of position e-1 (position 1 is bit 32)
  const uint64_t t2 = TwoOverPiWindow(first), t1 = TwoOverPiWindow(first + 32), t0 = TwoOverPiWindow(first + 64);
  const uint64_t p0 = m * t0;
  const uint64_t p1 = m * t1 + (p0 >> 32);
  const uint64_t p2 = m * t2 + (p1 >> 32);
  const uint64_t y = (p2 << 32) | (p1 & 0xffffffffu);  // x (2/pi) mod 4, times 2^62
  const uint64_t n = (y + (uint64_t(1) << 61)) >> 62;  // the nearest quadrant
  const int64_t fraction = int64_t(y - (n << 62));     // what is left, in [-2^61, 2^61)
  const double rd = double(fraction) * (kHalfPiD / 4611686018427387904.0);
  *r = x < 0 ? -rd : rd;
  return int(x < 0 ? (4 - n) & 3 : n & 3);
}

// x = n pi/2 + r with |r| <= pi/4 (a hair more at the medium path's rounding); returns n mod 4
// and r in double.
inline int ReduceHalfPi(float x, double* r) {
  const float ax = Abs(x);
  if (ax <= 0.785398163f) {
    *r = x;
    return 0;
  }
  if (ax < kMediumReductionLimit) {
    const double xd = x;
    const double v = xd * kTwoOverPi;
    const int32_t n = int32_t(v < 0 ? v - 0.5 : v + 0.5);  // the nearest quadrant
    const double nd = n;
    *r = ((xd - nd * kPio2Part1) - nd * kPio2Part2) - nd * kPio2Part3;
    return n & 3;
  }
  return ReduceLarge(x, r);
}

// Taylor series, |r| <= pi/4 + a little: the first left-out term is below 3e-14 of the result.
// Evaluated in pairs of terms (Estrin's scheme) for a short chain of dependent operations.
inline double SinPoly(double r) {
  const double z = r * r, z2 = z * z, z4 = z2 * z2;
  const double a = -1.0 / 6 + z * (1.0 / 120);
  const double b = -1.0 / 5040 + z * (1.0 / 362880);
  const double c = -1.0 / 39916800 + z * (1.0 / 6227020800);
  return r + (r * z) * ((a + z2 * b) + z4 * c);
}

inline double CosPoly(double r) {
  const double z = r * r, z2 = z * z, z4 = z2 * z2;
  const double a = -0.5 + z * (1.0 / 24);
  const double b = -1.0 / 720 + z * (1.0 / 40320);
  const double c = -1.0 / 3628800 + z * (1.0 / 479001600);
  const double d = -1.0 / 87178291200;
  return 1.0 + z * ((a + z2 * b) + z4 * (c + z2 * d));
}

// atan(v) for |v| <= tan(pi/16): its Taylor series, whose first left-out term is below 2e-14 of
// the result there.
inline double AtanSeries(double v) {
  const double z = v * v;
  const double q =
      -1.0 / 3 +
      z * (1.0 / 5 +
           z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13 + z * (-1.0 / 15 + z * (1.0 / 17)))))));
  return v + v * (z * q);
}

// atan(t) for 0 <= t <= 1: the series about 0, pi/8 or pi/4, whichever is nearest, with
// atan(t) = c + atan((t - tan c) / (1 + t tan c)).
constexpr double kTanPi16 = 0.19891236737965800691;
constexpr double kTan3Pi16 = 0.66817863791929891999;
constexpr double kTanPi8 = 0.41421356237309504880;
constexpr double kPi8 = 0.39269908169872415481;
inline double AtanUnit(double t) {
  if (t <= kTanPi16) return AtanSeries(t);
  if (t <= kTan3Pi16) return kPi8 + AtanSeries((t - kTanPi8) / (1 + t * kTanPi8));
  return kQuarterPiD + AtanSeries((t - 1) / (t + 1));
}

// atan(a/b) for a, b >= 0, not both 0, in [0, pi/2].
double AtanRatio(double a, double b) { return a <= b ? AtanUnit(a / b) : kHalfPiD - AtanUnit(b / a); }

}  // namespace

float Sin(float x) {
  if (Abs(x) < 0.000244140625f) return x;  // sin x rounds to x below 2^-12 (keeps the sign of 0)
  if (x - x != 0) return Nan();            // infinity or NaN
  double r;
  switch (ReduceHalfPi(x, &r)) {
    case 0: return float(SinPoly(r));
    case 1: return float(CosPoly(r));
    case 2: return float(-SinPoly(r));
    default: return float(-CosPoly(r));
  }
}

float Cos(float x) {
  if (x - x != 0) return Nan();
  double r;
  switch (ReduceHalfPi(x, &r)) {
    case 0: return float(CosPoly(r));
    case 1: return float(-SinPoly(r));
    case 2: return float(-CosPoly(r));
    default: return float(SinPoly(r));
  }
}

void SinCos(float x, float* sinOut, float* cosOut) {
  if (x - x != 0) {
    *sinOut = *cosOut = Nan();
    return;
  }
  if (Abs(x) < 0.000244140625f) {
    *sinOut = x;
    *cosOut = 1.0f;
    return;
  }
  double r;
  const int n = ReduceHalfPi(x, &r);
  const double s = SinPoly(r), c = CosPoly(r);
  switch (n) {
    case 0: *sinOut = float(s), *cosOut = float(c); break;
    case 1: *sinOut = float(c), *cosOut = float(-s); break;
    case 2: *sinOut = float(-s), *cosOut = float(-c); break;
    default: *sinOut = float(-c), *cosOut = float(s); break;
  }
}

float Tan(float x) {
  if (Abs(x) < 0.000244140625f) return x;  // tan x rounds to x below 2^-12
  if (x - x != 0) return Nan();
  double r;
  const int n = ReduceHalfPi(x, &r);
  const double s = SinPoly(r), c = CosPoly(r);
  return float((n & 1) ? -c / s : s / c);
}

float Asin(float x) {
  if (IsNan(x) || Abs(x) > 1) return Nan();
  if (Abs(x) < 0.000244140625f) return x;  // asin x rounds to x below 2^-12
  const double a = AbsD(x);
  const double angle = AtanRatio(a, std::sqrt((1 - a) * (1 + a)));
  return float(x < 0 ? -angle : angle);
}

float Acos(float x) {
  if (IsNan(x) || Abs(x) > 1) return Nan();
  const double xd = x;
  const double s = std::sqrt((1 - xd) * (1 + xd));
  const double a = AtanRatio(s, AbsD(xd));
  return float(xd < 0 ? kPiD - a : a);
}

float Atan(float x) {
  if (IsNan(x)) return Nan();
  if (Abs(x) < 0.000244140625f) return x;  // atan x rounds to x below 2^-12
  const float ax = Abs(x);
  const double a = ax == std::numeric_limits<float>::infinity() ? kHalfPiD : AtanRatio(ax, 1.0);
  return float(x < 0 ? -a : a);
}

float Atan2(float y, float x) {
  if (IsNan(x) || IsNan(y)) return Nan();
  const bool yNegative = std::signbit(y), xNegative = std::signbit(x);
  const float inf = std::numeric_limits<float>::infinity();
  const float ay = Abs(y), ax = Abs(x);
  double a;
  if (ay == 0) {
    a = xNegative ? kPiD : 0.0;  // atan2(±0, -0) is ±pi, atan2(±0, +0) is ±0
  } else if (ax == inf) {
    a = ay == inf ? (xNegative ? 3 * kQuarterPiD : kQuarterPiD) : (xNegative ? kPiD : 0.0);
  } else if (ay == inf || ax == 0) {
    a = kHalfPiD;
  } else {
    a = AtanRatio(ay, ax);
    if (xNegative) a = kPiD - a;
  }
  const float f = float(a);
  return yNegative ? -f : f;
}

float Hypot(float x, float y) {
  const float inf = std::numeric_limits<float>::infinity();
  if (Abs(x) == inf || Abs(y) == inf) return inf;
  if (IsNan(x) || IsNan(y)) return Nan();  // one NaN on every platform (arithmetic may flip its sign)
  const double xd = x, yd = y;
  return float(std::sqrt(xd * xd + yd * yd));  // each square is exact in double
}

}  // namespace engine::PortableMath
