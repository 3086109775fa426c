// The desktop's house ads on the shipped scenes: the full-screen ad with its countdown and close
// button, the rewarded ad that pays only when watched to the end, and the collapsible banner.
// Every press goes through the input queue at the control's place on the screen.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include "services/ads/LocalAdMediation.h"

#include "game/ads/AOAManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HouseAdOverlay.h"
#include "game/foundation/StoredKeys.h"

#include "tests/game/ads/GameBootFixture.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

// Runs the shipped scenes with an ad service that plays its own timed ads, and checks what is
// drawn by reading scene objects by path. The constructor puts that service into `fakes.set`
// before Boot, which moves the set into the service hub; `ads` stays behind as a plain pointer for
// asking what is showing or loaded. Most tests start from Home, the others boot by themselves.
// After a change in the service they run a further frame before looking at the scene.
class HouseAdOverlayTest : public GameBootFixture {
 protected:
  HouseAdOverlayTest() {
    auto local = std::make_unique<services::LocalAdMediation>(
        rt->mainThread(),
        services::LocalAdMediation::Options{.interstitialSeconds = 3, .rewardedSeconds = 5, .appOpenSeconds = 2});
    ads = local.get();
    fakes.set.ads = std::move(local);
    // The assignment above replaced the fake ad service, so the pointer to it is cleared; tests
    // here use `ads` instead.
    fakes.ads = nullptr;
  }
  // Home screen with the app-open ad of the loading screen over and done.
  void Home() {
    BootToHome();
    // RunUntil runs a frame before its first check, so this also passes when no app-open ad is up.
    // 600 frames are 10 s, well over the ad's 2 s.
    ASSERT_TRUE(RunUntil([this] { return !ads->IsShowing(AdFormat::AppOpen); }, 600));
    rt->Frame();
  }
  bool FullScreen() const { return Active("HouseAds/FullScreen"); }
  // Gives an empty string while the overlay or its title is absent, so a comparison fails instead
  // of crashing.
  std::string Title() const {
    const auto* overlay = rt->world().FindObjectOfType<HouseAdOverlay>();
    return overlay && overlay->txtTitle ? overlay->txtTitle->text : "";
  }
  std::string Countdown() const {
    engine::GameObject* go = rt->world().Find("HouseAds/FullScreen/TxtCountdown");
    return go ? go->GetComponent<engine::Text>()->text : "";
  }
  services::LocalAdMediation* ads = nullptr;
};

// It welcomes a new player on the very first start, and welcomes back only one who has been here.
TEST_F(HouseAdOverlayTest, TheAppOpenAdOfTheLoadingScreenIsDrawnAndClosesByItself) {
  Boot();
  ASSERT_TRUE(RunUntil([this] { return ads->IsShowing(AdFormat::AppOpen); }));
  rt->Frame();
  EXPECT_TRUE(FullScreen());
  const auto title = [this] { return Title(); };
  EXPECT_EQ(title(), "Welcome to KELVORA");
  // No press is sent: 200 frames are about 3.3 s, enough for the 2 s ad to run out by itself.
  ASSERT_TRUE(RunUntil([this] { return !ads->IsShowing(AdFormat::AppOpen); }, 200));
  rt->Frame();
  EXPECT_FALSE(FullScreen());
  // The first start has handed over; the next app-open ad is a return.
  ASSERT_TRUE(RunUntil([] { return StoredKeys::Has(StoredKeys::FIRST_LOADING); }, 60 * 20));
  // The request below is made once, so an ad has to be loaded and none showing beforehand.
  ASSERT_TRUE(RunUntil([] { return AOAManager::IsAdAvailable() && !AOAManager::ins->isShowingAd; }, 60 * 10));
  AOAManager::ins->ShowAdIfAvailable();
  rt->Frame();
  ASSERT_TRUE(FullScreen());
  EXPECT_EQ(title(), "Welcome back to KELVORA");
}

TEST_F(HouseAdOverlayTest, AnInterstitialCountsDownAndItsCloseButtonEndsIt) {
  Home();
  // The interval is set to 0 so that the request right after Home is not held back by it.
  StoredKeys::SetInt(StoredKeys::INTER_TIME, 0);
  AdsManager::Instance->ShowInterstitial(nullptr, false, false);
  rt->Frame();
  ASSERT_TRUE(FullScreen());
  EXPECT_EQ(Countdown(), "Closes in 3");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the game stands still under the ad";
  // The countdown runs on although the time scale is 0. After 1.05 s there are 1.95 s left, shown
  // rounded up as 2.
  rt->RunFor(1.05);
  EXPECT_EQ(Countdown(), "Closes in 2");
  // A planted value that makes the restart visible: only a reset on closing can bring it below 0.2
  // within the few frames that follow.
  AdsManager::Instance->_timeInter = 9;
  ASSERT_TRUE(Press("HouseAds/FullScreen/BtnClose"));
  rt->Frame();
  EXPECT_FALSE(ads->IsShowing(AdFormat::Interstitial));
  EXPECT_FALSE(FullScreen());
  EXPECT_LT(AdsManager::Instance->_timeInter, 0.2f) << "the interval restarts when the ad closes";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  rt->RunFrames(3);
  EXPECT_TRUE(ads->IsReady(AdFormat::Interstitial)) << "the next one is loaded";
}

// One way of leaving the rewarded ad, with the number of times the reward callback is expected to
// run.
struct RewardCase {
  const char* name;
  double closeAfter;  // seconds; < 0: watched to the end
  int rewards;
};

class RewardedHouseAdTest : public HouseAdOverlayTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedHouseAdTest, TheRewardComesOnlyAfterTheWholeAdOnceItIsClosed) {
  const RewardCase c = GetParam();
  Home();
  ASSERT_TRUE(AdsManager::Instance->IsRewardReady());
  int rewards = 0;
  AdsManager::Instance->ShowReward([&rewards] { ++rewards; });
  rt->Frame();
  ASSERT_TRUE(FullScreen());
  EXPECT_EQ(Countdown(), "Reward in 5");
  // Closing after 2 s of the 5 forfeits the reward. The negative value skips the press, so the ad
  // has to end without help.
  if (c.closeAfter >= 0) {
    rt->RunFor(c.closeAfter);
    ASSERT_TRUE(Press("HouseAds/FullScreen/BtnClose"));
  }
  // Six seconds outlast the whole ad. In the early case the same wait shows that no reward arrives
  // late.
  rt->RunFor(6);
  EXPECT_FALSE(FullScreen());
  EXPECT_EQ(rewards, c.rewards) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedHouseAdTest,
                         ::testing::Values(RewardCase{"ClosedEarly", 2.0, 0}, RewardCase{"WatchedToTheEnd", -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseAdOverlayTest, TheHomeScreensBannerOpensTallAndCollapsesToAStrip) {
  Home();
  ASSERT_TRUE(RunUntil([this] { return Active("HouseAds/Banner"); }, 120));
  EXPECT_TRUE(Active("HouseAds/Banner/Expanded"));
  ASSERT_TRUE(Press("HouseAds/Banner/Expanded/BtnCollapse"));
  rt->Frame();
  EXPECT_TRUE(Active("HouseAds/Banner"));
  EXPECT_FALSE(Active("HouseAds/Banner/Expanded"));
  EXPECT_TRUE(Press("Canvas/PanelHome/BtnStart")) << "the banner leaves the start button free";
}

TEST_F(HouseAdOverlayTest, WithEveryLoadFailingNoAdIsDrawnAndTheGamePlaysOn) {
  auto failing = std::make_unique<services::LocalAdMediation>(
      rt->mainThread(), services::LocalAdMediation::Options{.fill = false, .loadDelay = 0.5});
  // `ads` is pointed at the new service before the next line drops the one from the constructor.
  // Both steps come before the boot, which hands the set over.
  ads = failing.get();
  fakes.set.ads = std::move(failing);
  BootToHome();
  rt->RunFor(3);
  EXPECT_FALSE(Active("HouseAds/FullScreen"));
  EXPECT_FALSE(Active("HouseAds/Banner"));
  EXPECT_FALSE(AdsManager::Instance->IsRewardReady());
  EXPECT_GE(ads->loads(AdFormat::AppOpen), 5) << "retried every second";
  EXPECT_TRUE(Press("Canvas/PanelHome/BtnStart"));
}

}  // namespace
}  // namespace kelvora::test
