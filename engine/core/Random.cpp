#include "engine/core/Random.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  _seed = seed;
  uint64_t x = seed;
  // Successive SplitMix outputs differ, so the four words can't all be zero, a state the generator
  // would never leave.
  for (auto& s : _s) s = SplitMix(x);
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  const uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

int Random::Range(int minInclusive, int maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // Widened before subtracting, since the full int range holds 2^32 values. For 1 to 6 the span is
  // 6, and r % 6 is added to 1.
  const uint64_t span = uint64_t(int64_t(maxInclusive) - int64_t(minInclusive)) + 1;
  // Rejection sampling keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Next();
  while (r >= limit);
  return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
  return float(Next() >> 40) / float((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
  for (;;) {
    // One draw a statement: the order of a call's arguments is the compiler's choice (GCC and
    // clang differ), and the game must draw the same numbers for the same things everywhere.
    const float x = Range(-1.f, 1.f);
    const float y = Range(-1.f, 1.f);
    const float z = Range(-1.f, 1.f);
    const glm::vec3 p(x, y, z);
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float len = std::sqrt(glm::dot(p, p));
    // Dividing by a length near 0 would give a poor direction or NaN, so such points are drawn
    // again.
    if (len > 1e-4f) return p / len;
  }
}

namespace {
Random* g_global = nullptr;
}  // namespace

Random& Random::Global() {
  static Random none(1);
  return g_global ? *g_global : none;
}
void Random::BindGlobal(Random* random) { g_global = random; }
Random* Random::boundGlobal() { return g_global; }

}  // namespace engine
