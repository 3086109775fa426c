// Remote integers kept in 32 bits are held at the limit, with a warning, never wrapped.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "services/remoteconfig/RemoteValue.h"

namespace services {
namespace {

// Checks that AsInt holds a number beyond 32 bits at the nearer limit and logs a warning with its
// key and text, while text that is no integer fails with an error. So 2147483648, one past the
// top, gives 2147483647.
TEST(RemoteIntTest, ValuesBeyond32BitsAreHeldAtTheLimitWithAWarning) {
  struct Case {
    const char* text;
    int32_t value;
    bool warned;
  } cases[] = {{"25", 25, false},
               {"2147483647", 2147483647, false},
               {"2147483648", 2147483647, true},  // once stored as -2147483648
               {"-2147483649", -2147483647 - 1, true},
               {"9223372036854775807", 2147483647, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh capture for each case, so an earlier case's warning cannot be mistaken for this
    // one's.
    engine::Log::Capture log;
    int32_t out = 0;
    std::string error;
    ASSERT_TRUE((RemoteValue{"inter_time", c.text, true}.AsInt(out, error))) << error;
    EXPECT_EQ(out, c.value);
    EXPECT_EQ(log.contains("\"inter_time\" = " + std::string(c.text) + " does not fit 32 bits"), c.warned)
        << log.text();
  }
  int32_t out = 0;
  std::string error;
  // Not held at the limit like the large numbers above: the exponent form is no decimal integer.
  EXPECT_FALSE((RemoteValue{"inter_time", "1e400", true}.AsInt(out, error)));
  EXPECT_NE(error.find("inter_time"), std::string::npos);
}

}  // namespace
}  // namespace services
