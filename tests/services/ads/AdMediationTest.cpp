// The local and fake ad services: the load/show cycle of each format, callbacks on later
// frames, and the trace's `ad` records.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

#include "services/ads/LocalAdMediation.h"

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

// Tests use either the fake ads that the base fixture installs or a local service put in their
// place by Local().
class AdMediationTest : public test::ServiceRun {
 protected:
  // Every callback of a format, recorded by name in order.
  std::vector<std::string> events;
  // Writes the error message and the network name into the text, so comparing one list checks
  // order and detail together. The callbacks point into the fixture and suit any format.
  AdCallbacks Record() {
    AdCallbacks cb;
    cb.loaded = [this](const AdInfo&) { events.push_back("loaded"); };
    cb.loadFailed = [this](const AdError& e) { events.push_back("loadFailed " + e.message); };
    cb.displayed = [this](const AdInfo&) { events.push_back("displayed"); };
    cb.displayFailed = [this](const AdInfo&, const AdError&) { events.push_back("displayFailed"); };
    cb.hidden = [this](const AdInfo&) { events.push_back("hidden"); };
    cb.rewardReceived = [this](const AdInfo&) { events.push_back("reward"); };
    cb.revenuePaid = [this](const AdInfo& i) { events.push_back("revenue " + i.networkName); };
    return cb;
  }
  // Installs a set holding just this ad service, which replaces the fakes. The reference is taken
  // before ownership moves to the hub and stays good until the next Install or the end of the run,
  // so tests call the service through it.
  LocalAdMediation& Local(LocalAdMediation::Options o = {}) {
    auto ads = std::make_unique<LocalAdMediation>(rt->mainThread(), o);
    LocalAdMediation& ref = *ads;
    ServiceSet set;
    set.ads = std::move(ads);
    ServiceHub::Install(*rt, std::move(set));
    return ref;
  }
};

// Frames last 1/60 s, so one second of watching is 60 frames. After 30 the ad is half way and has
// given no reward; after 62 it is past the end, with a little room for the callbacks to arrive.
TEST_F(AdMediationTest, ALocalRewardedAdRunsItsWatchTimeRewardsThenCloses) {
  LocalAdMediation& ads = Local({.rewardedSeconds = 1.0});
  ads.SetCallbacks(AdFormat::Rewarded, Record());
  ads.Load(AdFormat::Rewarded, "unit");
  EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));
  rt->Frame();
  EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded));
  // The state changes inside the call, ahead of the displayed callback, which comes on a later
  // frame.
  ads.Show(AdFormat::Rewarded, "shop");
  EXPECT_TRUE(ads.IsShowing(AdFormat::Rewarded));
  EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded));
  rt->RunFrames(30);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "revenue Local"}));
  rt->RunFrames(32);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "revenue Local", "reward", "hidden"}));
  EXPECT_FALSE(ads.IsShowing(AdFormat::Rewarded));
  EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded)) << "a shown ad is used up";
}

// Five seconds are 300 frames. The ad closes after 10, and the 400 that follow run past the full
// watch time, so a reward timer left running would show up in the list.
TEST_F(AdMediationTest, ALocalRewardedAdClosedEarlyGrantsNothing) {
  LocalAdMediation& ads = Local({.rewardedSeconds = 5.0});
  ads.SetCallbacks(AdFormat::Rewarded, Record());
  ads.Load(AdFormat::Rewarded, "unit");
  rt->Frame();
  ads.Show(AdFormat::Rewarded);
  rt->RunFrames(10);
  ads.CloseShowing(AdFormat::Rewarded);
  rt->RunFrames(400);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "revenue Local", "hidden"}));
}

// With no load beforehand, the failure is reported through the callback and not by the call
// itself.
TEST_F(AdMediationTest, ShowingWhatIsNotLoadedFailsToDisplay) {
  LocalAdMediation& ads = Local();
  ads.SetCallbacks(AdFormat::Interstitial, Record());
  ads.Show(AdFormat::Interstitial);
  rt->Frame();
  EXPECT_EQ(events, std::vector<std::string>{"displayFailed"});
}

// Unlike a rewarded ad, a banner is not used up by being shown: it is ready again after Hide, and
// Destroy is what ends it. The extras passed to Load can still be read after hiding.
TEST_F(AdMediationTest, ABannerStaysLoadedAcrossShowAndHide) {
  LocalAdMediation& ads = Local();
  ads.Load(AdFormat::CollapsibleBanner, "banner", {{{"collapsible", "bottom"}}});
  rt->Frame();
  ads.Show(AdFormat::CollapsibleBanner);
  EXPECT_TRUE(ads.IsShowing(AdFormat::CollapsibleBanner));
  ads.Hide(AdFormat::CollapsibleBanner);
  EXPECT_TRUE(ads.IsReady(AdFormat::CollapsibleBanner));
  EXPECT_EQ(ads.lastRequest(AdFormat::CollapsibleBanner).extras.at(0).second, "bottom");
  ads.Destroy(AdFormat::CollapsibleBanner);
  EXPECT_FALSE(ads.IsReady(AdFormat::CollapsibleBanner));
}

// The fill setting decides the outcome of the loads that follow it. The failed load counts as
// well, which makes the total 2.
TEST_F(AdMediationTest, TheFakeFillsFailsAndRewardsOnDemand) {
  FakeAdMediation& ads = *fakes.ads;
  ads.SetCallbacks(AdFormat::Rewarded, Record());
  ads.SetFill(AdFormat::Rewarded, false);
  ads.Load(AdFormat::Rewarded, "unit");
  rt->Frame();
  EXPECT_EQ(events, std::vector<std::string>{"loadFailed no fill"});
  ads.SetFill(AdFormat::Rewarded, true);
  ads.Load(AdFormat::Rewarded, "unit");
  rt->Frame();
  ads.Show(AdFormat::Rewarded);
  rt->RunFrames(100);
  EXPECT_EQ(events.back(), "displayed") << "a fake ad waits for the test";
  // Both calls come before a single frame, and their callbacks must arrive in the order of the
  // calls.
  ads.GrantReward();
  ads.Close(AdFormat::Rewarded);
  rt->Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"loadFailed no fill", "loaded", "displayed", "reward", "hidden"}));
  EXPECT_EQ(ads.loads(AdFormat::Rewarded), 2);
}

// A delay of 0.2 s is 12 frames, so the answer would have come well within the 30 run here had
// Destroy not cancelled it.
TEST_F(AdMediationTest, AnAnswerToADestroyedLoadIsDropped) {
  FakeAdMediation& ads = *fakes.ads;
  ads.loadDelay = 0.2;
  ads.SetCallbacks(AdFormat::AppOpen, Record());
  ads.Load(AdFormat::AppOpen, "unit");
  ads.Destroy(AdFormat::AppOpen);
  rt->RunFrames(30);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(ads.IsReady(AdFormat::AppOpen));
}

// No callbacks are set in this test, so the records must be written whether or not the game
// listens. WatchToEnd accounts for both the reward and the closed record.
TEST_F(AdMediationTest, EveryStepIsTracedAsTheCallbacksAreDelivered) {
  const std::string tracePath = folder.path("trace.jsonl");
  ASSERT_TRUE(engine::Trace::Open(tracePath));
  FakeAdMediation& ads = *fakes.ads;
  ads.Load(AdFormat::Rewarded, "unit");
  rt->Frame();
  ads.Show(AdFormat::Rewarded);
  rt->Frame();
  ads.WatchToEnd();
  rt->Frame();
  ads.SetFill(AdFormat::Interstitial, false);
  ads.Load(AdFormat::Interstitial, "unit");
  rt->Frame();
  // Closed before reading, so that the file is complete.
  engine::Trace::Close();
  std::vector<std::string> records;
  for (const std::string& line : ReadLines(tracePath)) {
    auto j = nlohmann::json::parse(line);
    // Keeps the ad records alone, as other kinds of event may share the trace.
    if (j["ev"] == "ad") records.push_back(j["format"].get<std::string>() + " " + j["action"].get<std::string>());
  }
  EXPECT_EQ(records, (std::vector<std::string>{"rewarded load", "rewarded loaded", "rewarded show", "rewarded reward",
                                               "rewarded closed", "interstitial load", "interstitial failed"}));
}

}  // namespace
}  // namespace services
