// The hub: one place that owns the run's services; the local set when nothing was chosen.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"

#include "services/LocalServices.h"
#include "services/ServiceHub.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/network/LocalNetworkReachability.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/ExpectAsserts.h"

namespace services {
namespace {

// Find only looks and gives null before a hub exists, while Current installs the local set on
// first use and returns the same hub afterwards.
TEST(ServiceHubTest, WithoutAChoiceTheLocalServicesOfTheDataFolderAreUsed) {
  engine::test::TempFolder folder;
  engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir(), .dataDir = folder.root()});
  EXPECT_EQ(ServiceHub::Find(rt), nullptr);
  ServiceHub& hub = ServiceHub::Current();
  EXPECT_EQ(ServiceHub::Find(rt), &hub);
  EXPECT_EQ(&ServiceHub::Current(), &hub) << "installed once";
  auto* analytics = dynamic_cast<LocalAnalyticsService*>(&hub.analytics());
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(analytics->path(), folder.path("analytics.jsonl"));
}

// Only the network is supplied here; the analytics check stands for the members left null, which
// Install fills with local services.
TEST(ServiceHubTest, InstallReplacesTheSetAndFillsWhatWasLeftOut) {
  engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
  ServiceSet set;
  set.network = std::make_unique<LocalNetworkReachability>(true);
  // Taken before the move, which leaves set.network empty. It serves only to compare addresses.
  INetworkReachability* chosen = set.network.get();
  ServiceHub& hub = ServiceHub::Install(rt, std::move(set));
  EXPECT_EQ(&hub.network(), chosen);
  EXPECT_FALSE(hub.network().IsReachable());
  EXPECT_NE(dynamic_cast<LocalAnalyticsService*>(&hub.analytics()), nullptr);

  // The second Install keeps the hub object, so references to the hub stay good, but it swaps the
  // services inside. A reference to a single service must not be kept across this call.
  ServiceHub& again = ServiceHub::Install(rt, MakeLocalServices(rt.mainThread(), {.offline = false}));
  EXPECT_EQ(&again, &hub) << "one hub per run";
  EXPECT_NE(&hub.network(), chosen);
}

// Needs a moment with no live Runtime, hence the first assertion. The assert collector has to
// exist before Current is called, or the report would not be caught.
TEST(ServiceHubTest, OutsideARunningEngineTheMisuseIsReportedAndTheServicesStillAnswer) {
  ASSERT_EQ(engine::Runtime::Current(), nullptr);
  kelvora::test::ExpectAsserts asserts;
  ServiceHub& hub = ServiceHub::Current();
  ASSERT_FALSE(asserts.messages().empty());
  EXPECT_EQ(asserts.messages().front(), std::string("services are reached from a running engine"));
  // In memory and offline: usable, and nothing reaches the network or a data folder.
  hub.analytics().LogEvent("level_start", {});
  EXPECT_FALSE(hub.network().IsReachable());
  // Later calls return the same fallback hub rather than building another.
  EXPECT_EQ(&ServiceHub::Current(), &hub);
}

}  // namespace
}  // namespace services
