// The remote-configuration service's conversions of its text values.
#include <gtest/gtest.h>

#include "services/remoteconfig/RemoteValue.h"

namespace services {
namespace {

// Checks how remote text becomes a boolean or a 64-bit integer: the conversion returns true and
// sets the value, or returns false with an error naming the key. Empty or missing text reads as
// false for a boolean but fails for an integer. Surrounding spaces are not trimmed.
TEST(RemoteValueTest, BooleansAcceptTheUsualWordsInAnyCase) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  } cases[] = {{"1", true, true},      {"true", true, true}, {"TRUE", true, true}, {"t", true, true},
               {"Yes", true, true},    {"y", true, true},    {"on", true, true},   {"0", true, false},
               {"false", true, false}, {"F", true, false},   {"no", true, false},  {"n", true, false},
               {"Off", true, false},   {"", true, false},    {"2", false, false},  {"truth", false, false},
               {" true", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RemoteValue v{"IS_SPAM", c.text, true};
    // Starts as the opposite of the expected value, so a conversion that returns true without
    // writing its result is caught.
    bool out = !c.value;
    std::string error;
    EXPECT_EQ(v.AsBool(out, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(out, c.value);
    } else {
      EXPECT_NE(error.find("\"IS_SPAM\""), std::string::npos) << error;
    }
  }
}

TEST(RemoteValueTest, IntegersAre64BitDecimalsAndNothingElse) {
  // The largest 64-bit value passes and one more is refused; AsLong does not hold it at the limit
  // as AsInt does at 32 bits.
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {{"25", true, 25},
               {"-3", true, -3},
               {"+7", true, 7},
               {"0", true, 0},
               {"9223372036854775807", true, INT64_MAX},
               {"9223372036854775808", false, 0},
               {"", false, 0},
               {"2.5", false, 0},
               {" 5", false, 0},
               {"5 ", false, 0},
               {"1e3", false, 0},
               {"+", false, 0},
               {"abc", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RemoteValue v{"inter_time", c.text, true};
    // No case expects -99, so a result left unwritten shows up.
    int64_t out = -99;
    std::string error;
    EXPECT_EQ(v.AsLong(out, error), c.ok);
    if (c.ok)
      EXPECT_EQ(out, c.value);
    else
      EXPECT_NE(error.find("\"inter_time\""), std::string::npos) << error;
  }
}

TEST(RemoteValueTest, AMissingIntegerSaysSo) {
  RemoteValue v{"LEVEL_SHOW_RATE", "", false};
  int64_t out;
  std::string error;
  EXPECT_FALSE(v.AsLong(out, error));
  EXPECT_EQ(error, "remote value \"LEVEL_SHOW_RATE\" is missing, not an integer");
  // Starts true, so the false checked below must have been written by AsBool.
  bool b = true;
  EXPECT_TRUE(v.AsBool(b, error));
  EXPECT_FALSE(b) << "a missing boolean reads as false";
}

}  // namespace
}  // namespace services
