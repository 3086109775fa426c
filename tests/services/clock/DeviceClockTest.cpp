// Local times as the --now option and the notification file write them.
#include <gtest/gtest.h>

#include "services/clock/LocalDeviceClock.h"

namespace services {
namespace {

struct TimeCase {
  const char* text;
  bool valid;
  // Read only for valid cases; the others hold a filler 0.
  int64_t seconds;
};

class LocalTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(LocalTimeTest, ParsesOnlyRealDatesAndFormatsThemBack) {
  const TimeCase c = GetParam();
  // No case yields -7, so finding it afterwards proves that a failed parse leaves the output
  // untouched.
  int64_t out = -7;
  EXPECT_EQ(ParseLocalTime(c.text, out), c.valid) << c.text;
  if (!c.valid) {
    EXPECT_EQ(out, -7) << c.text;
    return;
  }
  EXPECT_EQ(out, c.seconds) << c.text;
  EXPECT_EQ(FormatLocalTime(out), c.text);
}

// 2028 is a leap year and 2026 is not, so February 29 passes in one and fails in the other. Hour
// 24, a space for the T, missing seconds and a trailing Z are refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalTimeTest,
    ::testing::Values(TimeCase{"1970-01-01T00:00:00", true, 0}, TimeCase{"2026-12-24T13:00:00", true, 1798117200},
                      TimeCase{"2028-02-29T23:59:59", true, 1835481599}, TimeCase{"2026-02-29T10:00:00", false, 0},
                      TimeCase{"2026-12-24 13:00:00", false, 0}, TimeCase{"2026-12-24T24:00:00", false, 0},
                      TimeCase{"2026-12-24T13:00", false, 0}, TimeCase{"2026-12-24T13:00:00Z", false, 0}));

// Parts of a second add up and are cut, not rounded: 0.6 still shows second 0, and 1.2 shows
// second 1.
TEST(LocalDeviceClock, StartsWhereToldAndRunsOnByTheFrameTime) {
  LocalDeviceClock clock(LocalSecondsOf(2026, 12, 24, 13, 0, 0));
  clock.Tick(0.6);
  EXPECT_EQ(FormatLocalTime(clock.LocalSeconds()), "2026-12-24T13:00:00");
  clock.Tick(0.6);
  EXPECT_EQ(FormatLocalTime(clock.LocalSeconds()), "2026-12-24T13:00:01");
}

}  // namespace
}  // namespace services
