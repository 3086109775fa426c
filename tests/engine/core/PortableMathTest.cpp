#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits>

#include "engine/core/PortableMath.h"

#include "tests/engine/core/CLibraryMath.h"

namespace engine::test {
namespace {
namespace pm = PortableMath;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Floats in the order of the number line, so the distance of two is their distance in ulps.
int64_t Ordinal(float f) {
  int32_t i;
  std::memcpy(&i, &f, sizeof i);
  return i < 0 ? int64_t(INT32_MIN) - i : i;
}
int64_t Ulps(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) ? 0 : INT32_MAX;
  return std::llabs(Ordinal(a) - Ordinal(b));
}

struct Inputs {
  uint64_t state = 88172645463325252ull;
  uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  float In(float lo, float hi) { return lo + (hi - lo) * float(double(Next() >> 40) / 16777216.0); }
  // Any float at all, NaNs and infinities included.
  float Any() {
    const uint32_t u = uint32_t(Next());
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
  }
};

struct Unary {
  const char* name;
  float (*mine)(float);
  float (*reference)(float);  // the C library's, rounded from double: nearly always exact
  const char* libm;           // the C library's own float function
  float lo, hi;
};

float RefSin(float x) { return float(CLibraryMath::Double("sin")(x)); }
float RefCos(float x) { return float(CLibraryMath::Double("cos")(x)); }
float RefTan(float x) { return float(CLibraryMath::Double("tan")(x)); }
float RefAsin(float x) { return float(CLibraryMath::Double("asin")(x)); }
float RefAcos(float x) { return float(CLibraryMath::Double("acos")(x)); }
float RefAtan(float x) { return float(CLibraryMath::Double("atan")(x)); }

const Unary kUnary[] = {
    {"sin", pm::Sin, RefSin, "sinf", -1000, 1000}, {"cos", pm::Cos, RefCos, "cosf", -1000, 1000},
    {"tan", pm::Tan, RefTan, "tanf", -10, 10},     {"asin", pm::Asin, RefAsin, "asinf", -1, 1},
    {"acos", pm::Acos, RefAcos, "acosf", -1, 1},   {"atan", pm::Atan, RefAtan, "atanf", -100, 100},
};

// Within one ulp of the C library's float functions and of its double ones rounded to float,
// over a range the game uses and over every kind of float.
TEST(PortableMath, WithinOneUlpOfTheCLibrary) {
  for (const Unary& f : kUnary) {
    const auto libm = CLibraryMath::Float(f.libm);
    Inputs in;
    int64_t worstLibm = 0, worstReference = 0, offReference = 0;
    constexpr int kCount = 200000;
    for (int i = 0; i < kCount; ++i) {
      const float x = i % 2 ? in.In(f.lo, f.hi) : in.Any();
      const float mine = f.mine(x);
      worstLibm = std::max(worstLibm, Ulps(mine, libm(x)));
      const int64_t u = Ulps(mine, f.reference(x));
      worstReference = std::max(worstReference, u);
      offReference += u != 0;
    }
    EXPECT_LE(worstLibm, 1) << f.name;
    EXPECT_LE(worstReference, 1) << f.name;
    EXPECT_LT(offReference, kCount / 10000) << f.name << ": rounded otherwise than the double result too often";
  }
  const auto atan2f = CLibraryMath::Float2("atan2f");
  const auto hypotf = CLibraryMath::Float2("hypotf");
  Inputs in;
  int64_t worstAtan2 = 0, worstHypot = 0;
  for (int i = 0; i < 200000; ++i) {
    const float y = i % 2 ? in.In(-50, 50) : in.Any(), x = i % 2 ? in.In(-50, 50) : in.Any();
    worstAtan2 = std::max(worstAtan2, Ulps(pm::Atan2(y, x), atan2f(y, x)));
    worstHypot = std::max(worstHypot, Ulps(pm::Hypot(y, x), hypotf(y, x)));
  }
  EXPECT_LE(worstAtan2, 1);
  EXPECT_LE(worstHypot, 1);
}

TEST(PortableMath, SinCosIsSinAndCos) {
  Inputs in;
  for (int i = 0; i < 20000; ++i) {
    const float x = i % 2 ? in.In(-1e4f, 1e4f) : in.Any();
    float s, c;
    pm::SinCos(x, &s, &c);
    ASSERT_EQ(Ordinal(s), Ordinal(pm::Sin(x))) << x;
    ASSERT_EQ(Ordinal(c), Ordinal(pm::Cos(x))) << x;
  }
}

// The values the game meets most, exactly, signs of zero included.
TEST(PortableMath, ExactAtTheKeyPoints) {
  struct Case {
    float got, want;
  };
  const float halfPi = pm::kHalfPi, pi = pm::kPi;
  const Case cases[] = {
      {pm::Sin(0.0f), 0.0f},
      {pm::Sin(-0.0f), -0.0f},
      {pm::Sin(halfPi), 1.0f},
      {pm::Sin(-halfPi), -1.0f},
      {pm::Sin(pi), -8.742278e-08f},  // pi as a float is a little past pi
      {pm::Cos(0.0f), 1.0f},
      {pm::Cos(pi), -1.0f},
      {pm::Cos(halfPi), -4.371139e-08f},
      {pm::Sin(pi / 6), 0.5f},
      {pm::Tan(0.0f), 0.0f},
      {pm::Tan(-0.0f), -0.0f},
      {pm::Tan(pi / 4), 1.0f},
      {pm::Asin(1.0f), halfPi},
      {pm::Asin(-1.0f), -halfPi},
      {pm::Asin(-0.0f), -0.0f},
      {pm::Acos(1.0f), 0.0f},
      {pm::Acos(-1.0f), pi},
      {pm::Acos(0.0f), halfPi},
      {pm::Atan(kInf), halfPi},
      {pm::Atan(-kInf), -halfPi},
      {pm::Atan(1.0f), pi / 4},
      {pm::Atan2(0.0f, 0.0f), 0.0f},
      {pm::Atan2(-0.0f, 0.0f), -0.0f},
      {pm::Atan2(0.0f, -0.0f), pi},
      {pm::Atan2(-0.0f, -0.0f), -pi},
      {pm::Atan2(0.0f, -1.0f), pi},
      {pm::Atan2(-0.0f, -1.0f), -pi},
      {pm::Atan2(1.0f, 0.0f), halfPi},
      {pm::Atan2(-1.0f, -0.0f), -halfPi},
      {pm::Atan2(1.0f, 1.0f), pi / 4},
      {pm::Atan2(kInf, -kInf), 3 * pi / 4},
      {pm::Atan2(-1.0f, kInf), -0.0f},
      {pm::Atan2(1.0f, -kInf), pi},
      {pm::Hypot(3.0f, 4.0f), 5.0f},
      {pm::Hypot(3e30f, 4e30f), 5e30f},
      {pm::Hypot(-kInf, std::nanf("")), kInf},
  };
  int i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Ordinal(c.got), Ordinal(c.want)) << "case " << i << ": " << c.got << " for " << c.want;
    ++i;
  }
  for (float bad : {kInf, -kInf, std::nanf("")}) {
    EXPECT_TRUE(std::isnan(pm::Sin(bad)));
    EXPECT_TRUE(std::isnan(pm::Cos(bad)));
    EXPECT_TRUE(std::isnan(pm::Tan(bad)));
  }
  for (float bad : {1.0000001f, -2.0f, std::nanf("")}) {
    EXPECT_TRUE(std::isnan(pm::Asin(bad)));
    EXPECT_TRUE(std::isnan(pm::Acos(bad)));
  }
}

// The bits every platform gives. GCC at -O0 and -O2, clang with -march=native (fused multiply-add
// at hand, but not contracted) and the browser build's wasm all compute these hashes; a change of
// algorithm or of compiler flags that moves one bit shows here first.
TEST(PortableMath, TheSameBitsAsEveryPlatform) {
  auto hash = [](auto f) {
    Inputs in;
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 100000; ++i) {
      const float x = i % 4 == 0 ? in.Any() : in.In(-2000, 2000), y = in.In(-2, 2);
      const float r = f(x, y);
      uint32_t u;
      std::memcpy(&u, &r, sizeof u);
      h = (h ^ u) * 1099511628211ull;
    }
    return h;
  };
  EXPECT_EQ(hash([](float x, float) { return pm::Sin(x); }), 1853796551076835723ull) << "sin";
  EXPECT_EQ(hash([](float x, float) { return pm::Cos(x); }), 6291304737116359739ull) << "cos";
  EXPECT_EQ(hash([](float x, float) { return pm::Tan(x); }), 13963824729421323237ull) << "tan";
  EXPECT_EQ(hash([](float, float y) { return pm::Asin(y / 2); }), 17049203212996332763ull) << "asin";
  EXPECT_EQ(hash([](float, float y) { return pm::Acos(y / 2); }), 5234533587134187178ull) << "acos";
  EXPECT_EQ(hash([](float x, float) { return pm::Atan(x); }), 15897549637101338155ull) << "atan";
  EXPECT_EQ(hash([](float x, float y) { return pm::Atan2(y, x); }), 11345576630083060390ull) << "atan2";
  EXPECT_EQ(hash([](float x, float y) { return pm::Hypot(x, y); }), 4280627947878664859ull) << "hypot";
}

}  // namespace
}  // namespace engine::test
