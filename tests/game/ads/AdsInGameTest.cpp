// The ad layer as the shipped scenes run it: every manager of the Loading scene, the app-open ad
// of the loading screen, remote configuration applied, the rewarded booster of the race and the
// pacing of interstitials, on the real "Loading" and "Main" scenes.
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"

#include "services/remoteconfig/LocalRemoteConfig.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AOAManager.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdManager.h"
#include "game/ads/HouseAdOverlay.h"
#include "game/ads/MediationManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AttributionTestDeviceID.h"
#include "game/consent/ConsentManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"
#include "game/network/NetworkFetching.h"
#include "game/notifications/NotificationManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/AIPlayer.h"
#include "game/racers/PlayerController.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/SwitchScene.h"
#include "game/ui/PanelMotion.h"

#include "tests/game/ads/GameBootFixture.h"
#include "tests/services/remoteconfig/OneShotHttpServer.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

class AdsInGameTest : public GameBootFixture {
 protected:
  // Counts from the start of the test, boot included. A test interested in one step alone has to
  // subtract the count taken before it, as PacingTest does.
  int AttributionCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : attribution->events) n += e.name == name ? 1 : 0;
    return n;
  }
  // Copied from fakes when the fixture is constructed. A test that replaced either fake later
  // would leave these pointing at the old one.
  services::FakeAttributionService* attribution = fakes.attribution;
  services::FakeAdMediation* ads = fakes.ads;
};

TEST_F(AdsInGameTest, TheShippedScenesHoldEveryManagerAndPanel) {
  BootToHome();
  EXPECT_EQ(rt->world().activeSceneName(), "Main");
  // Loading's managers, kept across the load of "Main".
  EXPECT_TRUE(AdsManager::Instance);
  EXPECT_TRUE(AnalyticsManager::Instance);
  EXPECT_TRUE(ADSShowManager::ins);
  EXPECT_TRUE(MediationManager::ins);
  EXPECT_TRUE(AOAManager::ins);
  EXPECT_TRUE(BannerAdManager::ins);
  EXPECT_TRUE(NotificationManager::ins);
  EXPECT_TRUE(ConsentManager::Instance);
  EXPECT_TRUE(DataManager::ins);
  EXPECT_TRUE(SwitchScene::ins);
  EXPECT_TRUE(rt->world().FindObjectOfType<HouseAdOverlay>(true));
  EXPECT_TRUE(rt->world().FindObjectOfType<NetworkFetching>(true));
  EXPECT_TRUE(rt->world().FindObjectOfType<AttributionTestDeviceID>(true));
  ASSERT_TRUE(CanvasManager::ins);
  const CanvasManager& holder = *CanvasManager::ins;
  EXPECT_TRUE(holder.panelLoading && holder.panelHome && holder.panelSetting && holder.panelEndGame &&
              holder.panelIngame && holder.panelNetwork && holder.panelUnlockSkin && holder.panelShop &&
              holder.objAdsSplash && holder.objAdsWarning);
  EXPECT_EQ(NotificationManager::ins->stringNotis.size(), 3u);
  // "Main"'s level controller, and the ad layer running: loaded units, a banner on the home screen.
  EXPECT_TRUE(GameManager::ins && GameManager::ins->isSetupDone);
  EXPECT_TRUE(MediationManager::ins->IsLoadedInterstitial());
  EXPECT_TRUE(AdsManager::Instance->IsRewardReady());
  EXPECT_GE(ads->loads(AdFormat::CollapsibleBanner), 1);
  EXPECT_TRUE(AnalyticsManager::Instance->_isRemoteDone);
  int bannerLoads = 0;
  // Adds one for a record only when all three conditions hold. The false given to value() makes an
  // ad record without a "collapsible" field count as zero instead of throwing.
  for (const auto& r : Records("ad"))
    bannerLoads += r["format"] == "banner" && r["action"] == "load" && r.value("collapsible", false);
  EXPECT_GE(bannerLoads, 1) << "the home screen's collapsible banner, in the trace";
}

// The loading screen waits for 8 s only when no app-open ad is ready; a ready one is shown.
struct AppOpenCase {
  const char* name;
  bool fills;
  float minCount, maxCount;  // the loading screen's clock at the hand-over
  int shows;
};

// AdsInGameTest already brings the gtest Test base, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class LoadingAppOpenTest : public AdsInGameTest, public ::testing::WithParamInterface<AppOpenCase> {};

TEST_P(LoadingAppOpenTest, TheLoadingScreenEndsEarlyOnlyWithAReadyAppOpenAd) {
  const AppOpenCase c = GetParam();
  // Chosen before Boot, so that it already holds when the loading screen first looks for an
  // app-open ad.
  ads->SetFill(AdFormat::AppOpen, c.fills);
  Boot();
  ASSERT_TRUE(RunUntil(LoadingDone));
  EXPECT_GE(Panel_Loading::ins->_countTime, c.minCount) << c.name;
  EXPECT_LE(Panel_Loading::ins->_countTime, c.maxCount) << c.name;
  EXPECT_EQ(ads->shows(AdFormat::AppOpen), c.shows) << c.name;
  // The trace must agree with the fake's own count, so an ad shown without a record, or recorded
  // without being shown, fails here.
  int traced = 0;
  for (const auto& r : Records("ad")) traced += r["format"] == "app_open" && r["action"] == "show";
  EXPECT_EQ(traced, c.shows) << c.name;
}

// Ready must hand over by 5 on the clock, well short of the 8 s wait. NoFill must reach 8, with 4
// s of slack for the rest of the loading.
INSTANTIATE_TEST_SUITE_P(Cases, LoadingAppOpenTest,
                         ::testing::Values(AppOpenCase{"Ready", true, 0, 5, 1}, AppOpenCase{"NoFill", false, 8, 12, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Remote configuration from each source lands in the store and on the ad front, and each value
// applied is a `config` record naming its source.
struct RemoteSourceCase {
  const char* name;
  const char* source;  // fake, file, http
};

class RemoteSourceTest : public AdsInGameTest, public ::testing::WithParamInterface<RemoteSourceCase> {};

TEST_P(RemoteSourceTest, IsSpamOffAndNoIntervalAreStoredAppliedAndTraced) {
  const RemoteSourceCase c = GetParam();
  // Shared by the file and http cases. Every value is a string, numbers and flags included; the
  // fake is given just the four keys that are checked below.
  const std::string json = R"({"inter_time": "0", "inter_resume": "1", "IS_SPAM": "false", "TIME_CONFIG_ADS": "30",
    "splash_show_ads": "0", "popup_show_ads": "1", "show_open_ads": "1", "LEVEL_SHOW_RATE": "7", "show_collap_ad": "1"})";
  // Declared outside the branches so that the server lives through the frames in which the fetch
  // happens. It stays null for the other two sources.
  std::unique_ptr<services::test::OneShotHttpServer> server;
  const std::string source = c.source;
  if (source == "fake") {
    fakes.remoteConfig->values["IS_SPAM"] = "false";
    fakes.remoteConfig->values["inter_time"] = "0";
    fakes.remoteConfig->values["TIME_CONFIG_ADS"] = "30";
    fakes.remoteConfig->values["LEVEL_SHOW_RATE"] = "7";
  } else if (source == "file") {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the configuration service is built on it.
    std::ofstream(folder.path("remote_config.json")) << json;
    fakes.set.remoteConfig =
        std::make_unique<services::LocalRemoteConfig>(rt->mainThread(), folder.path("remote_config.json"));
  } else {
    server = std::make_unique<services::test::OneShotHttpServer>(services::test::OneShotHttpServer::Ok(json));
    fakes.set.remoteConfig = std::make_unique<services::LocalRemoteConfig>(rt->mainThread(), server->url(), 5.0);
  }
  Boot();
  // Waits for a value in each of two managers, since both must have been reached. The null checks
  // come first because the managers may not exist in the first frames after Boot.
  ASSERT_TRUE(RunUntil([] {
    return AdsManager::Instance && !AdsManager::Instance->isSpamAds && ADSShowManager::ins &&
           ADSShowManager::ins->TIME_CONFIG_ADS == 30;
  })) << c.name;
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::INTER_TIME), 0);
  EXPECT_EQ(AdsManager::Instance->RateInLevel, 7);
  // Values from the fake are traced as "http" too, so only the file case expects a different name.
  const std::string expected = source == "file" ? "file" : "http";
  // Keeps the last value recorded for each key from the expected source, which leaves out records
  // of defaults. A key that was never recorded reads as an empty string below and fails its
  // comparison.
  std::map<std::string, std::string> applied;
  for (const auto& r : Records("config"))
    if (r["source"] == expected) applied[r["key"]] = r["value"];
  EXPECT_EQ(applied["IS_SPAM"], "false") << c.name;
  EXPECT_EQ(applied["inter_time"], "0") << c.name;
  EXPECT_EQ(applied["TIME_CONFIG_ADS"], "30") << c.name;
  EXPECT_EQ(applied["LEVEL_SHOW_RATE"], "7") << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sources, RemoteSourceTest,
                         ::testing::Values(RemoteSourceCase{"Fake", "fake"}, RemoteSourceCase{"File", "file"},
                                           RemoteSourceCase{"Http", "http"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsInGameTest, WithTheServerDownFetchesRepeatAboutEverySecondAndTheGamePlaysOn) {
  // Nothing listens on this port: each fetch fails at once.
  fakes.set.remoteConfig = std::make_unique<services::LocalRemoteConfig>(rt->mainThread(), "http://127.0.0.1:9/", 2.0);
  engine::Log::Capture log;
  Boot();
  ASSERT_TRUE(RunUntil(LoadingDone)) << "the loading screen goes on without remote configuration";
  // Each failed fetch is followed, a second of game time later, by the next. The failures come
  // from a real socket, so frames are given a little real time to let them arrive.
  std::vector<double> fetchedAt;
  // Drops what was logged during loading, so that the first time noted belongs to a fetch seen by
  // this loop.
  log.clear();
  // Four sightings give three gaps to measure. The limit of 3000 frames ends the loop if the
  // retries stop, and the size check after it then fails the test.
  for (int frame = 0; frame < 3000 && fetchedAt.size() < 4; ++frame) {
    rt->Frame();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    // The log is cleared after each sighting, otherwise the same line would be found again in the
    // next frame. The time noted is game time, not the real time spent sleeping.
    if (log.contains("Retching data...")) {
      fetchedAt.push_back(rt->time().time);
      log.clear();
    }
  }
  ASSERT_EQ(fetchedAt.size(), 4u);
  for (size_t i = 1; i < fetchedAt.size(); ++i) {
    // The lower bound allows only for rounding. The upper one leaves 0.6 s over the one-second
    // pause for the failure to arrive from the socket and be seen by a frame.
    EXPECT_GE(fetchedAt[i] - fetchedAt[i - 1], 1.0 - 1e-6);
    EXPECT_LE(fetchedAt[i] - fetchedAt[i - 1], 1.6);
  }
  EXPECT_TRUE(AdsManager::Instance->isSpamAds) << "the local default stays";
  EXPECT_EQ(StoredKeys::GetInt(StoredKeys::INTER_TIME), 25);
  EXPECT_FALSE(AnalyticsManager::Instance->_isResumeAds);
  // A failed fetch must not leave a record of its own: whatever was applied has to name the
  // defaults as its source.
  for (const auto& r : Records("config")) EXPECT_EQ(r["source"], "default") << r.dump();
}

// The race: a rewarded ad is ready, and the booster pickup pays with it.
class BoosterTest : public AdsInGameTest {
 protected:
  static constexpr const char* kOffer = "Canvas/PanelIngame/BoosterOffer";
  // The question is up for the player (a closing one is gone for the player already).
  bool Asking() const { return PanelMotion::IsOpen(rt->world().Find(kOffer)); }
  PlayerController* StartRace() {
    BootToHome();
    EXPECT_TRUE(Press("Canvas/PanelHome/BtnStart"));
    rt->RunFor(0.5);
    return rt->world().FindObjectOfType<PlayerController>();
  }
  // Puts the player on the first booster pickup of the map, as if it had run there; returns the
  // pickup (the trigger's parent).
  engine::Ref<engine::GameObject> StepOnBooster(PlayerController* player) {
    engine::GameObject* trigger = rt->world().FindWithTag("Booster");
    if (!trigger) return {};
    engine::Ref<engine::GameObject> pickup = trigger->transform()->parent()->gameObject();
    player->transform()->setPosition(trigger->transform()->position() - glm::vec3(0, 1, 0));
    rt->RunFrames(3);
    return pickup;
  }
};

// The pickup asks before any ad: a no shows nothing, takes nothing and leaves the pickup; the
// race stands still while the question is up. Touched again, it asks again; a yes takes the
// pickup, shows the rewarded ad, and the boost comes only after the reward.
TEST_F(BoosterTest, ThePickupAsksAndOnlyAYesShowsTheRewardedAd) {
  PlayerController* player = StartRace();
  ASSERT_TRUE(player && GameManager::ins->isGamePlaying);
  EXPECT_TRUE(AdsManager::Instance->IsRewardReady());
  ASSERT_TRUE(rt->world().FindWithTag("Booster")) << "the first island shows a booster";
  const int coins = DataManager::ins->playerData.coinCollected;
  const glm::vec3 away = player->transform()->position();

  engine::Ref<engine::GameObject> pickup = StepOnBooster(player);
  EXPECT_TRUE(Asking()) << "the pad asks";
  EXPECT_TRUE(pickup) << "nothing is taken by asking";
  EXPECT_EQ(ads->shows(AdFormat::Rewarded), 0) << "no ad is sprung";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the race waits for the answer";
  ASSERT_TRUE(Press(std::string(kOffer) + "/Box/BtnNo"));
  rt->RunFrames(3);
  EXPECT_FALSE(Asking());
  EXPECT_EQ(ads->shows(AdFormat::Rewarded), 0);
  EXPECT_EQ(AttributionCount("af_rewarded_ad_eligible"), 0);
  EXPECT_TRUE(pickup) << "a no leaves the pickup";
  EXPECT_FALSE(player->isBooster);
  EXPECT_EQ(DataManager::ins->playerData.coinCollected, coins) << "a no is free";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  rt->RunFrames(30);
  EXPECT_FALSE(Asking()) << "standing on the pad does not ask again";

  player->transform()->setPosition(away);
  rt->RunFrames(3);
  pickup = StepOnBooster(player);
  ASSERT_TRUE(Asking()) << "touched again, it asks again";
  ASSERT_TRUE(Press(std::string(kOffer) + "/Box/BtnYes"));
  rt->Frame();
  EXPECT_FALSE(pickup) << "the pickup is taken";
  EXPECT_EQ(ads->shows(AdFormat::Rewarded), 1);
  EXPECT_EQ(AttributionCount("af_rewarded_ad_eligible"), 1);
  rt->RunFrames(5);
  EXPECT_FALSE(player->isBooster) << "no boost while the ad runs";
  ads->WatchToEnd();
  rt->RunFrames(3);
  EXPECT_TRUE(player->isBooster);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(BoosterTest, WithoutARewardedAdThePickupStays) {
  ads->SetFill(AdFormat::Rewarded, false);
  PlayerController* player = StartRace();
  ASSERT_TRUE(player);
  EXPECT_FALSE(AdsManager::Instance->IsRewardReady());
  ASSERT_TRUE(rt->world().FindWithTag("Booster"));
  engine::Ref<engine::GameObject> pickup = StepOnBooster(player);
  EXPECT_TRUE(pickup) << "left in place to be tried again";
  EXPECT_FALSE(Asking()) << "nothing to ask for";
  EXPECT_EQ(ads->shows(AdFormat::Rewarded), 0);
  EXPECT_FALSE(player->isBooster);
}

TEST_F(BoosterTest, AHitLogsTheSpamAndInPlayHitSwitchesAsRemoteConfigurationSetThem) {
  // Set before StartRace boots the game, so that the value has been applied by the time of the
  // hit; the assertion on isSpamAds confirms it.
  fakes.remoteConfig->values["IS_SPAM"] = "false";
  PlayerController* player = StartRace();
  ASSERT_TRUE(player);
  ASSERT_FALSE(AdsManager::Instance->isSpamAds);
  // Opened only now, so that the search below covers the hit and not the lines logged while
  // booting.
  engine::Log::Capture log;
  player->GetHit(nullptr, false);
  EXPECT_TRUE(log.contains("Get Hit: True True")) << log.text();
}

// Interstitial pacing, asked of the running game's ad front.
struct PacingCase {
  const char* name;
  bool resume, isSpam;
  float timeInter;  // seconds since the last reset
  int interTime;    // stored "inter_time"; < 0: absent
  bool loaded, splash;
  float before;  // seconds to wait before looking for the ad (splash, warning)
  int shows;     // interstitials shown
  int eligible;  // "af_inters_ad_eligible" sent
  bool reset;    // _timeInter back at 0 once it is over
};

class PacingTest : public AdsInGameTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, AnInterstitialShowsOnlyWhenItsRulesAllow) {
  const PacingCase c = GetParam();
  ads->SetFill(AdFormat::Interstitial, c.loaded);
  BootToHome();
  AdsManager& front = *AdsManager::Instance;
  if (c.interTime < 0)
    rt->settings().DeleteKey(StoredKeys::INTER_TIME.name);
  else
    StoredKeys::SetInt(StoredKeys::INTER_TIME, c.interTime);
  front.splash_show_ads = c.splash;
  const int eligibleBefore = AttributionCount("af_inters_ad_eligible");
  front._timeInter = c.timeInter;
  front.ShowInterstitial(nullptr, c.resume, c.isSpam);
  if (c.before > 0) {
    rt->RunFor(c.before - 0.2);
    EXPECT_EQ(ads->shows(AdFormat::Interstitial), 0) << c.name << ": not before the panel has gone";
    EXPECT_TRUE(Active(c.isSpam ? "Canvas/AdsWarning" : "Canvas/AdsSplash")) << c.name;
    rt->RunFor(0.4);
  }
  rt->Frame();
  EXPECT_EQ(ads->shows(AdFormat::Interstitial), c.shows) << c.name;
  EXPECT_EQ(AttributionCount("af_inters_ad_eligible") - eligibleBefore, c.eligible) << c.name;
  if (c.shows) {
    EXPECT_TRUE(MediationManager::ins->showingVideoAds);
    ads->Close(AdFormat::Interstitial);
  }
  rt->RunFrames(3);
  if (c.reset) {
    EXPECT_LT(front._timeInter, 0.2f) << c.name;
  } else {
    EXPECT_GT(front._timeInter, c.timeInter) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PacingTest,
    ::testing::Values(PacingCase{"Due", false, false, 30, 25, true, false, 0, 1, 1, true},
                      PacingCase{"NotYetDue", false, false, 10, 25, true, false, 0, 0, 1, false},
                      PacingCase{"InterTimeAbsentReadsZero", false, false, 0.5f, -1, true, false, 0, 1, 1, true},
                      PacingCase{"DueButNotLoadedStillResets", false, false, 30, 25, false, false, 0, 0, 1, true},
                      PacingCase{"SplashFirst", false, false, 30, 25, true, true, 1, 1, 1, true},
                      PacingCase{"ResumeAfterThreeSeconds", true, false, 3.5f, 25, true, false, 0, 1, 0, false},
                      PacingCase{"ResumeTooSoon", true, false, 2.5f, 25, true, false, 0, 0, 0, false},
                      PacingCase{"SpamWarnsFiveSecondsAndNeverResets", false, true, 0.5f, 25, true, false, 5, 1, 0,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// The return from the background: the resume interstitial of the app-open manager.
struct ResumeCase {
  const char* name;
  int awaySeconds;
  bool resumeAllowed;  // remote "inter_resume"
  bool fromOwnAd;      // coming back from one of the game's own full-screen ads
  float timeInter;
  int shows;
};

class ResumeTest : public AdsInGameTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, TheResumeInterstitialFollowsTheTripAndTheFlags) {
  const ResumeCase c = GetParam();
  // Has to be in place before BootToHome, during which the remote values are fetched and applied.
  fakes.remoteConfig->values["inter_resume"] = c.resumeAllowed ? "1" : "0";
  BootToHome();
  rt->RunFor(4);  // the app-open ad's flag falls 3 s after its close
  ads->Close(AdFormat::AppOpen);
  rt->RunFor(3.5);
  // The flag must be down before the trip starts, so that an app-open ad still counted as showing
  // cannot influence the result.
  ASSERT_FALSE(AOAManager::ins->isShowingAd);
  // Set by hand in place of opening a real ad, which would add to the interstitial count checked
  // below.
  MediationManager::ins->showingVideoAds = c.fromOwnAd;
  rt->SendApplicationPause(true);
  // Moves the fake clock while the game is paused and no frame runs, so the trip lasts awaySeconds
  // without the game's own timers advancing.
  fakes.clock->Advance(c.awaySeconds);
  // Set last before the return, so that the resume check starts from this value and not from the
  // time gathered since the boot.
  AdsManager::Instance->_timeInter = c.timeInter;
  rt->SendApplicationPause(false);
  rt->RunFrames(3);
  EXPECT_EQ(ads->shows(AdFormat::Interstitial), c.shows) << c.name;
  // Coming back uses the flag up; left standing, it would make the next trip look like a return
  // from an ad as well.
  if (c.fromOwnAd) {
    EXPECT_FALSE(MediationManager::ins->showingVideoAds) << c.name;
  }
}

// AwayLongEnough meets every condition, and each other case changes one thing from it: 2 s away
// instead of 10, the remote switch off, a return from the game's own ad, or a timer at 2 instead
// of 5. A failure therefore points to one rule.
INSTANTIATE_TEST_SUITE_P(Cases, ResumeTest,
                         ::testing::Values(ResumeCase{"AwayLongEnough", 10, true, false, 5, 1},
                                           ResumeCase{"BackWithinTwoSeconds", 2, true, false, 5, 0},
                                           ResumeCase{"RemoteForbids", 10, false, false, 5, 0},
                                           ResumeCase{"BackFromTheGamesOwnAd", 10, true, true, 5, 0},
                                           ResumeCase{"IntervalUnderThreeSeconds", 10, true, false, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Away in the middle of a race, as a phone sends an app to the background: for 35 s the game
// stands still (no bot gets a step nearer the finish, the race clock and the music stop, nothing
// is decided), then the return runs the ad layer's resume: away long enough, so the resume
// interstitial is asked for. Its close clears the mark of the game's own ad, so the next real
// return is not taken for a return from that ad.
TEST_F(AdsInGameTest, AwayInARaceTheGameStandsStillAndEachReturnRunsTheResume) {
  BootToHome();
  rt->RunFor(4);
  ads->Close(AdFormat::AppOpen);
  rt->RunFor(3.5);  // the app-open ad's flag falls 3 s after its close
  ASSERT_TRUE(Press("Canvas/PanelHome/BtnStart"));
  rt->RunFor(3);
  ASSERT_TRUE(GameManager::ins && GameManager::ins->isGamePlaying);
  std::vector<AIPlayer*> bots;
  rt->world().FindObjectsOfType<AIPlayer>(bots);
  ASSERT_EQ(bots.size(), 3u);
  auto where = [&] {
    std::vector<glm::vec3> at;
    for (AIPlayer* b : bots) at.push_back(b->transform()->position());
    return at;
  };
  auto away = [&](int seconds) {
    rt->module<engine::Input>()->QueuePause(true);
    for (int s = 0; s < seconds; ++s) {
      rt->RunFrames(60);
      fakes.clock->Advance(1);
    }
  };
  auto back = [&] {
    rt->module<engine::Input>()->QueuePause(false);
    rt->RunFrames(3);
  };

  const std::vector<glm::vec3> before = where();
  const double raceTime = engine::Time::time();
  const int interstitials = ads->shows(AdFormat::Interstitial);
  away(35);
  EXPECT_TRUE(rt->suspended());
  EXPECT_EQ(engine::Time::time(), raceTime) << "the race clock stood still";
  EXPECT_EQ(where(), before) << "no bot moved";
  EXPECT_TRUE(GameManager::ins->isGamePlaying) << "nobody won while the player was away";
  EXPECT_EQ(ads->shows(AdFormat::Interstitial), interstitials);

  back();
  EXPECT_EQ(ads->shows(AdFormat::Interstitial), interstitials + 1) << "away 35 s: the resume interstitial";
  EXPECT_TRUE(MediationManager::ins->showingVideoAds);
  ads->Close(AdFormat::Interstitial);
  rt->RunFrames(3);
  EXPECT_FALSE(MediationManager::ins->showingVideoAds) << "the ad was drawn in the game: no return will clear it";
  rt->RunFor(2);
  EXPECT_NE(where(), before) << "the race goes on";

  away(10);
  back();
  EXPECT_EQ(ads->shows(AdFormat::Interstitial), interstitials + 2) << "the next real return was not swallowed";
  EXPECT_TRUE(Records("end").empty());
}

}  // namespace
}  // namespace kelvora::test
