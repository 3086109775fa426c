#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// Under test, a broken promise of the code fails the running test and lets it go on.
TEST(Assert, AFailedAssertionFailsTheTestWithItsMessage) {
  int after = 0;
  EXPECT_NONFATAL_FAILURE(
      {
        ENGINE_ASSERT(1 + 1 == 3, "arithmetic holds");
        after = 1;
      },
      "assertion failed: arithmetic holds");
  EXPECT_EQ(after, 1);
  ENGINE_ASSERT(true, "a kept promise says nothing");
}

}  // namespace
}  // namespace engine
