// The app-open ad and the collapsible banner over the fake ad service.
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/ads/AOAManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdManager.h"
#include "game/ads/MediationManager.h"
#include "game/analytics/AnalyticsManager.h"

#include "tests/services/ServiceRun.h"

namespace kelvora {
namespace {

using services::AdFormat;

// Puts an AdsManager and an AnalyticsManager into the world before each test; a test then adds the
// manager it examines and drives it by running frames or seconds. What the game asked for is read
// from the fakes: load and show counts, last requests, sent events.
class AppOpenAndBannerTest : public services::test::ServiceRun {
 protected:
  AdsManager* ads = nullptr;
  AnalyticsManager* analytics = nullptr;
  void SetUp() override {
    ServiceRun::SetUp();
    ads = world().CreateObject("Ads")->AddComponent<AdsManager>();
    analytics = world().CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    fakes.remoteConfig->fail = true;  // keep remote configuration out of the way
  }
  // Copies the event names in the order they were sent, so back() is the latest one.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> out;
    for (const auto& e : fakes.analytics->events) out.push_back(e.name);
    return out;
  }
};

TEST_F(AppOpenAndBannerTest, TheAppOpenAdIsLoadedShownOnceAndReplaced) {
  auto* aoa = world().CreateObject("AOA")->AddComponent<AOAManager>();
  EXPECT_FALSE(AOAManager::IsAdAvailable());
  aoa->Setup();
  // The load is answered over later frames, not inside Setup, so availability is checked only
  // after a few have run.
  rt->RunFrames(3);
  EXPECT_TRUE(AOAManager::IsAdAvailable());
  aoa->ShowAdIfAvailable();
  EXPECT_TRUE(aoa->isShowingAd);
  EXPECT_EQ(eventNames().back(), "af_AOA");
  // Asked again while isShowingAd is still true; the show count must stay at 1.
  aoa->ShowAdIfAvailable();
  EXPECT_EQ(fakes.ads->shows(AdFormat::AppOpen), 1) << "not twice";
  rt->Frame();
  fakes.ads->Close(AdFormat::AppOpen);
  rt->RunFrames(3);
  EXPECT_TRUE(AOAManager::IsAdAvailable()) << "the next one is loaded";
  EXPECT_TRUE(aoa->isShowingAd) << "still set for 3 s after the close";
  // The flag outlives the ad by 3 s. Three frames after the close it is still true, and 3.1 s more
  // takes the clock past the limit.
  rt->RunFor(3.1);
  EXPECT_FALSE(aoa->isShowingAd);
}

TEST_F(AppOpenAndBannerTest, AppOpenAdsAreNotShownWhenRemoteConfigurationForbidsThem) {
  auto* aoa = world().CreateObject("AOA")->AddComponent<AOAManager>();
  aoa->Setup();
  rt->RunFrames(3);
  // Cleared only after the frames in which the ad loads, so that the refusal comes from this flag
  // and not from a missing ad.
  ads->AOA_IsShow = false;
  aoa->ShowAdIfAvailable();
  EXPECT_FALSE(aoa->isShowingAd);
  EXPECT_EQ(fakes.ads->shows(AdFormat::AppOpen), 0);
}

TEST_F(AppOpenAndBannerTest, AFailedAppOpenLoadIsTriedAgainEverySecond) {
  fakes.ads->SetFill(AdFormat::AppOpen, false);
  engine::Log::Capture log;
  auto* aoa = world().CreateObject("AOA")->AddComponent<AOAManager>();
  aoa->Setup();
  rt->RunFrames(3);
  EXPECT_TRUE(log.contains("App open ad failed to load an ad with error : no fill")) << log.text();
  // Counted after the first failure. The next 2.05 s hold the retries due at about 1 s and 2 s but
  // not the one at 3 s, hence exactly two more.
  const int loads = fakes.ads->loads(AdFormat::AppOpen);
  rt->RunFor(2.05);
  EXPECT_EQ(fakes.ads->loads(AdFormat::AppOpen), loads + 2);
}

TEST_F(AppOpenAndBannerTest, ReturningFromTheGamesOwnAdClearsTheFlags) {
  auto* aoa = world().CreateObject("AOA")->AddComponent<AOAManager>();
  auto* mediation = world().CreateObject("Mediation")->AddComponent<MediationManager>();
  // Both flags are set by hand, as if one of the game's own ads had sent the player out of the
  // application.
  analytics->_isResumeAds = true;
  mediation->showingVideoAds = true;
  rt->SendApplicationPause(true);
  aoa->switchAppsTime -= 10;  // away for a while
  rt->SendApplicationPause(false);
  EXPECT_FALSE(mediation->showingVideoAds);
  EXPECT_FALSE(aoa->isShowingAd);
}

TEST_F(AppOpenAndBannerTest, EachBannerLoadReplacesTheLastWithANewRequestId) {
  auto* banner = world().CreateObject("Banner")->AddComponent<BannerAdManager>();
  banner->LoadBannerAd();
  rt->Frame();
  EXPECT_TRUE(fakes.ads->IsShowing(AdFormat::CollapsibleBanner)) << "shown once loaded";
  // A copy, because the request made by ShowBanner below replaces the one that lastRequest
  // returns.
  const auto first = fakes.ads->lastRequest(AdFormat::CollapsibleBanner).extras;
  // Capturing starts after the first load, so the destroy message can only come from replacing
  // that banner.
  engine::Log::Capture log;
  banner->ShowBanner();
  const auto second = fakes.ads->lastRequest(AdFormat::CollapsibleBanner).extras;
  EXPECT_TRUE(log.contains("Destroying banner view.")) << log.text();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0], (std::pair<std::string, std::string>{"collapsible", "bottom"}));
  EXPECT_EQ(first[1].first, "collapsible_request_id");
  EXPECT_EQ(first[1].second.size(), 36u);
  EXPECT_NE(first[1].second, second[1].second);
}

TEST_F(AppOpenAndBannerTest, TheBannerReloadsOnItsTimer) {
  auto* banner = world().CreateObject("Banner")->AddComponent<BannerAdManager>();
  // No LoadBannerAd call is made here: the component's own timer does the loading. There is no
  // load at 2.9 s and one at 3.1 s.
  ads->time_reload_collap_ad = 5;  // every 3 s
  rt->RunFor(2.9);
  EXPECT_EQ(fakes.ads->loads(AdFormat::CollapsibleBanner), 0);
  rt->RunFor(0.2);
  EXPECT_EQ(fakes.ads->loads(AdFormat::CollapsibleBanner), 1);
  (void)banner;
}

TEST_F(AppOpenAndBannerTest, BannerImpressionsWaitForRemoteConfiguration) {
  auto* banner = world().CreateObject("Banner")->AddComponent<BannerAdManager>();
  analytics->_isRemoteDone = false;
  analytics->setEnabled(false);  // its own fetch cycle would set the flag
  banner->LoadBannerAd();
  rt->Frame();
  fakes.ads->PayRevenue(AdFormat::CollapsibleBanner, 0.01);
  rt->Frame();
  EXPECT_EQ(fakes.attribution->revenues.size(), 1u) << "attribution is not delayed";
  // The check at 2 s finds the flag false and waits 4 s more. At 5 s nothing has been sent; the
  // flag is then set, and running on to 6.5 s passes the check at 6 s.
  rt->RunFor(5);
  EXPECT_TRUE(eventNames().empty());
  analytics->_isRemoteDone = true;
  rt->RunFor(1.5);  // checks came at 2 s and 6 s after the payment; the one at 6 s sends
  EXPECT_EQ(eventNames(), std::vector<std::string>{"ad_impression"});
}

}  // namespace
}  // namespace kelvora
