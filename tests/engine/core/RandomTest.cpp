/*
 * Draws from seeded generators and checks that equal seeds repeat, that integer ranges include
 * both ends and that sphere draws keep their radius.
 */
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

#include "engine/core/Random.h"

using engine::Random;

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // One difference in 100 draws is enough, since two seeds may agree on single values.
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerDrawsIncludeBothEnds) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int x = r.Range(5, 7);
    ASSERT_GE(x, 5);
    ASSERT_LE(x, 7);
    seen.insert(x);
  }
  EXPECT_EQ(seen, (std::set<int>{5, 6, 7}));
  EXPECT_EQ(r.Range(3, 3), 3);
}

TEST(RandomTest, SphereDraws) {
  Random r(9);
  for (int i = 0; i < 1000; ++i) {
    const glm::vec3 in = r.InsideUnitSphere();
    // The slack allows for float rounding in the length.
    EXPECT_LE(glm::length(in), 1.0f + 1e-6f);
    EXPECT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-5f);
    const float f = r.Range(-2.0f, 2.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 2.0f);
  }
}
