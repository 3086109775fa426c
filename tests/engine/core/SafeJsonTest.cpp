// Parsing outside text: never a throw, bounded in size and depth, numbers beyond a double
// reported, repeated members named.
#include <gtest/gtest.h>

#include "engine/core/SafeJson.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Arrays inside each other with nothing in the innermost: Nest(2) is "[[]]".
std::string Nest(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(SafeJsonTest, TextsThatCannotBeUsedGiveAnErrorNotAThrow) {
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "not valid JSON"},
      {"{\"a\":", "not valid JSON"},
      {"{\"a\":1e400}", "the number 1e400 at byte 5 is too large"},
      {"[-1e400]", "the number -1e400 at byte 1 is too large"},
      {"\"\\xff\"", "not valid JSON"},
      {"[" + std::string(100, ' ') + "]", "more than the 64 allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    json out;
    SafeJson::Limits limits;
    // Picks out the last case by its length, two brackets and 100 spaces. That text is valid JSON,
    // so only the lowered byte limit can refuse it; the other cases keep the default limits.
    if (c.text.size() == 102) limits.maxBytes = 64;
    const SafeJson::Result r = SafeJson::Parse(c.text, out, limits);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(SafeJsonTest, ReadableTextsKeepWhatTheyCanAndSayWhatWasDropped) {
  // Each container around a value uses up one of the 64 levels. Under "deep" the object is level
  // 1, so 63 arrays of the 100 stay; under "list" the object and the list take two, so 62 stay.
  // The last case has exactly 64 levels and loses nothing.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  struct Case {
    std::string text;
    std::string kept;     // the value after parsing, dumped
    const char* warning;  // null: none
  } cases[] = {
      {R"({"a":1,"b":[1,2]})", R"({"a":1,"b":[1,2]})", nullptr},
      {R"({"a":1,"a":2})", R"({"a":2})", "the member \"a\" is repeated"},
      {R"({"o":{"x":1,"x":1},"p":{"x":1}})", R"({"o":{"x":1},"p":{"x":1}})", "\"o.x\" is repeated"},
      // What lies beyond 64 levels is cut off; the levels above stay.
      {R"({"a":1,"deep":)" + deep + "}", R"({"a":1,"deep":)" + Nest(63) + "}",
       "\"deep[...]\" nests deeper than 64 levels"},
      {R"({"list":[1,)" + deep + ",2]}", R"({"list":[1,)" + Nest(62) + ",2]}", "nests deeper"},
      {Nest(80000), Nest(64), "the value at \"[...]\" nests deeper than 64 levels"},
      {"[" + std::string(63, '[') + std::string(63, ']') + "]", "[" + std::string(63, '[') + std::string(63, ']') + "]",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    json out;
    const SafeJson::Result r = SafeJson::Parse(c.text, out);
    ASSERT_TRUE(r.ok) << r.error;
    // dump() writes no spaces and puts members in key order, so the expected texts must be written
    // that way too.
    EXPECT_EQ(out.dump(), c.kept);
    if (!c.warning) {
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    } else {
      // Stops the test here if the list is empty, before its first element is read. Even the 80000
      // levels give a single warning, not one for each level cut off.
      ASSERT_EQ(r.warnings.size(), 1u);
      EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << r.warnings[0];
    }
  }
}

TEST(SafeJsonTest, TolerantReadingTurnsAHugeNumberIntoATextAndKeepsTheRest) {
  json out;
  SafeJson::Limits limits;
  limits.tolerateHugeNumbers = true;
  // The member "s" already holds the text 1e400 and must come through as it is: only real numbers
  // are replaced.
  const SafeJson::Result r = SafeJson::Parse(R"({"big":1e400,"s":"1e400","n":-2e999,"ok":3})", out, limits);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(out.dump(), R"({"big":"out-of-range number 1e400","n":"out-of-range number -2e999","ok":3,"s":"1e400"})");
}

}  // namespace
}  // namespace engine
