// The mediation wrapper and the ad front over the fake ad service: set-up, rewarded requests,
// load retries, the offline rule and revenue reports.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

#include "services/analytics/AnalyticsLine.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationManager.h"
#include "game/analytics/AnalyticsManager.h"

#include "tests/services/ServiceRun.h"

namespace kelvora {
namespace {

using services::AdFormat;

// Runs the mediation wrapper and the ad front in a small world of three objects, with the test
// playing the ad network: it grants rewards, closes ads and pays revenue through `fakes.ads`, then
// runs frames so that the answers reach the game's side. Results are read from callback counters,
// the fake's load counts, and the events that the fake attribution and analytics services
// collected. What should shape the first loads, such as fill, reachability or stored keys, has to
// be set before SetUpFronts.
class MediationManagerTest : public services::test::ServiceRun {
 protected:
  MediationManager* mediation = nullptr;
  AdsManager* ads = nullptr;
  void SetUpFronts() {
    ads = world().CreateObject("Ads")->AddComponent<AdsManager>();
    world().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    mediation = world().CreateObject("Mediation")->AddComponent<MediationManager>();
    mediation->Setup();
    rt->RunFrames(3);  // initialized, then the first loads have answered
  }
};

TEST_F(MediationManagerTest, SetupInitializesWithConsentAndLoadsTheUnits) {
  SetUpFronts();
  EXPECT_EQ(fakes.ads->initializations, 1);
  EXPECT_TRUE(fakes.ads->initOptions.hasUserConsent);
  EXPECT_FALSE(fakes.ads->initOptions.isAgeRestrictedUser);
  EXPECT_EQ(fakes.ads->initOptions.userId, "fake-device");
  EXPECT_EQ(fakes.ads->initOptions.sdkKey, mediation->config().sdkKey);
  EXPECT_TRUE(mediation->IsLoadedInterstitial());
  EXPECT_TRUE(ads->IsRewardReady());
  EXPECT_TRUE(fakes.ads->IsReady(AdFormat::Banner));
  EXPECT_FALSE(fakes.ads->IsShowing(AdFormat::Banner)) << "the mediation banner stays hidden";
  // The list is compared whole and in order: one request each for the interstitial and the
  // rewarded ad. The banner is ready too but adds no entry, and a repeated load would show up as a
  // third.
  EXPECT_EQ(fakes.attribution->eventNames(),
            (std::vector<std::string>{"af_inters_api_called", "af_rewarded_api_called"}));
  EXPECT_EQ(fakes.attribution->hostName, "localhost");
}

TEST_F(MediationManagerTest, ARewardRunsOnceAfterTheCloseAndANewAdIsLoaded) {
  SetUpFronts();
  int rewarded = 0;
  ads->ShowReward([&] { ++rewarded; });
  // The flag is up as soon as the call returns, before a frame has run.
  EXPECT_TRUE(mediation->showingVideoAds);
  rt->Frame();
  // Granting only marks the reward as earned. The callback waits for the close below, so the
  // counter is still 0 after this frame.
  fakes.ads->GrantReward();
  rt->Frame();
  EXPECT_EQ(rewarded, 0) << "never while the ad is on screen";
  fakes.ads->Close(AdFormat::Rewarded);
  rt->RunFrames(3);
  EXPECT_EQ(rewarded, 1);
  EXPECT_FALSE(mediation->showingVideoAds);
  EXPECT_TRUE(ads->IsRewardReady()) << "reloaded after the close";
  // The last event is a load request again, which comes from the reload. The displayed and
  // eligible events are only looked up, without a check of their order.
  EXPECT_EQ(fakes.attribution->eventNames().back(), "af_rewarded_api_called");
  const auto names = fakes.attribution->eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "af_rewarded_ad_displayed"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "af_rewarded_ad_eligible"), names.end());
}

TEST_F(MediationManagerTest, ARewardedAdClosedEarlyRunsOnlyTheFailure) {
  SetUpFronts();
  int complete = 0, failed = 0;
  mediation->ShowRewardedAd(
      "shop", [&] { ++complete; }, [&] { ++failed; });
  rt->Frame();
  // Closed without GrantReward, so the failure callback runs and the completion callback does not.
  fakes.ads->Close(AdFormat::Rewarded);
  rt->RunFrames(2);
  EXPECT_EQ(complete, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(mediation->_rewardPlacement, "shop");
}

TEST_F(MediationManagerTest, NoRewardedAdMeansAnImmediateFailureAndAReload) {
  // Switched off before the set-up, so the very first load already comes back empty.
  fakes.ads->SetFill(AdFormat::Rewarded, false);
  SetUpFronts();
  int failed = 0;
  engine::Log::Capture log;
  // The return value and the failure callback are both checked without running a frame: the caller
  // learns of the failure inside the call.
  EXPECT_FALSE(mediation->ShowRewardedAd(
      "", [] {}, [&] { ++failed; }));
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.contains("Lỗi chưa load đc Video Ads")) << log.text();
}

TEST_F(MediationManagerTest, LoadFailuresAreRetriedWithGrowingWaits) {
  fakes.ads->SetFill(AdFormat::Interstitial, false);
  SetUpFronts();
  // The load made during set-up has already failed, which counts as the first attempt.
  EXPECT_EQ(mediation->interstitialRetryAttempt, 1);
  const int loads = fakes.ads->loads(AdFormat::Interstitial);
  // Counted from here, the checks fall at 1.9, 2.1, 5.9 and 6.2 s. The 2 s wait ends between the
  // first two and the 4 s wait between the last two. Two more failures take the attempt count from
  // 1 to 3.
  rt->RunFor(1.9);
  EXPECT_EQ(fakes.ads->loads(AdFormat::Interstitial), loads) << "first wait is 2 s";
  rt->RunFor(0.2);
  EXPECT_EQ(fakes.ads->loads(AdFormat::Interstitial), loads + 1);
  rt->RunFor(3.8);
  EXPECT_EQ(fakes.ads->loads(AdFormat::Interstitial), loads + 1) << "then 4 s";
  rt->RunFor(0.3);
  EXPECT_EQ(fakes.ads->loads(AdFormat::Interstitial), loads + 2);
  EXPECT_EQ(mediation->interstitialRetryAttempt, 3);
}

TEST_F(MediationManagerTest, NothingIsLoadedOffline) {
  fakes.network->SetReachable(false);
  SetUpFronts();
  // The counter is of requests, so 0 means the service was not even asked.
  EXPECT_EQ(fakes.ads->loads(AdFormat::Interstitial), 0);
  EXPECT_EQ(fakes.ads->loads(AdFormat::Rewarded), 0);
  EXPECT_FALSE(ads->IsRewardReady());
}

TEST_F(MediationManagerTest, AnInterstitialNotLoadedFinishesAtOnce) {
  fakes.ads->SetFill(AdFormat::Interstitial, false);
  SetUpFronts();
  int finished = 0;
  // The callback runs inside the call, with no frame in between, so a caller waiting for the ad's
  // end can carry on. The showing flag stays down.
  mediation->ShowInterstitial("", [&] { ++finished; });
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(mediation->showingVideoAds);
}

TEST_F(MediationManagerTest, RevenueGoesToAnalyticsAndAttribution) {
  SetUpFronts();
  mediation->ShowInterstitial("", nullptr);
  rt->Frame();
  fakes.ads->PayRevenue(AdFormat::Interstitial, 0.002);
  rt->Frame();
  ASSERT_FALSE(fakes.analytics->events.empty());
  const auto& e = fakes.analytics->events.back();
  EXPECT_EQ(e.name, "ad_impression");
  // Compared as text, so the order of the parameters counts as well. The empty placement is
  // written as an empty string, not left out.
  EXPECT_EQ(
      services::AnalyticsLine::ParamsJson(e.params),
      R"({"ad_platform":"local","ad_source":"FakeNetwork","ad_unit_name":"local-interstitial","currency":"USD","value":0.002,"placement":"","country_code":"US","ad_format":"interstitial"})");
  ASSERT_EQ(fakes.attribution->revenues.size(), 1u);
  const auto& r = fakes.attribution->revenues[0];
  EXPECT_EQ(r.monetizationNetwork, "FakeNetwork");
  EXPECT_DOUBLE_EQ(r.revenue, 0.002);
  EXPECT_EQ(r.additional.back(), (std::pair<std::string, std::string>{"value", "0.002"}));
}

TEST_F(MediationManagerTest, TheAdFrontCountsScaledTimeAndResetsItsStoredKeys) {
  // Both keys start at 1 to tell two rules apart: the first is overwritten with 0 at every set-up,
  // the second keeps a value it already has.
  rt->settings().SetInt("ads_show_resume", 1);
  rt->settings().SetInt("ad_resume_config", 1);
  SetUpFronts();
  EXPECT_EQ(rt->settings().GetInt("ads_show_resume", -1), 0);
  EXPECT_EQ(rt->settings().GetInt("ad_resume_config", -1), 1) << "written only when absent";
  const float before = ads->_timeInter;
  // Thirty frames at scale 0 must add nothing to the timer, while sixty at scale 1 add one second.
  rt->time().timeScale = 0;
  rt->RunFrames(30);
  EXPECT_FLOAT_EQ(ads->_timeInter, before);
  rt->time().timeScale = 1;
  rt->RunFrames(60);
  EXPECT_NEAR(ads->_timeInter, before + 1.0f, 1e-3);
  ads->SetAdResume(false);
  EXPECT_EQ(rt->settings().GetInt("ad_resume_config", -1), 0);
}

}  // namespace
}  // namespace kelvora
