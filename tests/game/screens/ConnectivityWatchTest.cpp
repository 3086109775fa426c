#include <gtest/gtest.h>

#include "engine/core/Time.h"

#include "game/screens/ConnectivityWatch.h"

#include "tests/support/SmallLevelScreensFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

class ConnectivityWatchTest : public SmallLevelScreensFixture {
 protected:
  static constexpr const char* kRetry = "Canvas/PanelNetwork/Box/BtnRetry";
};

TEST_F(ConnectivityWatchTest, ChecksOnTheFirstFrameAndSlowsGameTimeWhileOffline) {
  fakes.network->SetReachable(false);
  Boot();
  rt.Frame();
  EXPECT_TRUE(active(holder().panelNetwork));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), ConnectivityWatch::kSlowTimeScale);
}

TEST_F(ConnectivityWatchTest, LosingTheNetworkRaisesThePanelAndOnlyItsButtonClosesIt) {
  BootToHome();
  EXPECT_FALSE(active(holder().panelNetwork));
  const int loadsBefore = fakes.ads->loads(AdFormat::AppOpen);

  fakes.network->SetReachable(false);
  // The next check comes at most 1 s of game time later.
  ASSERT_TRUE(RunUntil([] { return engine::Time::timeScale() == ConnectivityWatch::kSlowTimeScale; }, 61));
  EXPECT_TRUE(active(holder().panelNetwork));

  // From that check on, a second of game time lasts 20 s of real time.
  const int counted = holder()._countTime;
  rt.RunFor(19.5);
  EXPECT_EQ(holder()._countTime, counted);
  rt.RunFor(1.0);
  EXPECT_EQ(holder()._countTime, counted + 1);

  ASSERT_TRUE(TapControl(kRetry));  // still offline: nothing
  EXPECT_TRUE(active(holder().panelNetwork));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), ConnectivityWatch::kSlowTimeScale);

  fakes.network->SetReachable(true);
  rt.RunFor(30);  // the watch never hides the panel or restores time itself
  EXPECT_TRUE(active(holder().panelNetwork));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), ConnectivityWatch::kSlowTimeScale);

  ASSERT_TRUE(TapControl(kRetry));
  EXPECT_FALSE(active(holder().panelNetwork));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(fakes.ads->loads(AdFormat::AppOpen), loadsBefore + 1);  // the ads are asked for again
}

}  // namespace
}  // namespace kelvora::test
