#include <gtest/gtest.h>

#include "engine/haptics/Haptics.h"
#include "engine/runtime/Runtime.h"

#include "tests/engine/core/TraceFile.h"

namespace engine::test {
namespace {

// Headless runs have no controller to rumble; the request is still traced by its kind.
TEST(Haptics, RequestsAreTracedWithoutAController) {
  Runtime rt({.headless = true});
  ASSERT_TRUE(rt.module<Haptics>());
  EXPECT_FALSE(rt.module<Haptics>()->hasController());
  TraceFile trace;
  Haptics::Play(HapticKind::Default);
  Haptics::Play(HapticKind::HeavyImpact);
  const auto records = trace.Records("haptic");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["kind"], "default");
  EXPECT_EQ(records[1]["kind"], "heavy_impact");
}

}  // namespace
}  // namespace engine::test
