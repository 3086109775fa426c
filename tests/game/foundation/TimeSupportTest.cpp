/*
 * Checks that TimeSupport agrees with GameHelper's clock, in seconds and in days of 86400 seconds.
 */
#include <gtest/gtest.h>

#include "game/foundation/GameHelper.h"
#include "game/foundation/TimeSupport.h"

namespace kelvora::test {
namespace {

TEST(FoundationTimeSupport, SameClockAsGameHelperAndWholeDaysOfIt) {
  // Reading the clock before and after gives bounds that hold even if a second or day passes
  // meanwhile.
  const int32_t before = GameHelper::CurrentTimeInSecond();
  const int32_t seconds = TimeSupport::CurrentTimeInSecond();
  const int32_t day = TimeSupport::GetDayCurrent();
  const int32_t after = GameHelper::CurrentTimeInSecond();
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
  EXPECT_GE(day, before / 86400);
  EXPECT_LE(day, after / 86400);
  EXPECT_GT(day, 19000);  // after mid-2022 on any sane clock
}

}  // namespace
}  // namespace kelvora::test
