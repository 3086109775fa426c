#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/core/Time.h"

#include "game/analytics/AnalyticsManager.h"
#include "game/consent/ConsentManager.h"
#include "game/foundation/StoredKeys.h"
#include "game/screens/SwitchScene.h"

#include "tests/support/SmallLevelScreensFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

using services::AdFormat;

// One value the loading bar held: from which frame, for how many frames, and the clocks then.
struct BarStep {
  float value;
  int frames;
  double gameTime;  // scaled time when the value appeared
  float countTime;  // the loading screen's clock then
};

class LoadingFlowTest : public SmallLevelScreensFixture {
 protected:
  explicit LoadingFlowTest(double frameSeconds = 1.0 / 60.0) : SmallLevelScreensFixture(frameSeconds) {}

  // Runs until the hand-over, recording every value of the bar; `eachFrame` runs after each frame.
  std::vector<BarStep> RecordBar(const std::function<void()>& eachFrame = {}) {
    std::vector<BarStep> steps;
    EXPECT_TRUE(RunUntil([&] {
      if (eachFrame) eachFrame();
      Panel_Loading& loading = *Panel_Loading::ins;
      const float f = loading.fillAmount();
      if (steps.empty() || steps.back().value != f) steps.push_back({f, 0, rt.time().time, loading._countTime});
      ++steps.back().frames;
      return loading.isLoadingDone;
    }));
    return steps;
  }

  static int IndexOf(const std::vector<BarStep>& steps, float value) {
    for (size_t i = 0; i < steps.size(); ++i)
      if (std::abs(steps[i].value - value) < 1e-6f) return int(i);
    return -1;
  }

  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events) n += e.name == name ? 1 : 0;
    return n;
  }

  services::FakeAnalyticsService* analytics = fakes.analytics;
};

TEST_F(LoadingFlowTest, BarRunsTwoPhasesOfStepsThenHandsOverToHome) {
  fakes.ads->SetFill(AdFormat::AppOpen, false);
  Boot();
  const std::vector<BarStep> steps = RecordBar();

  // 0 to 0.945 by 0.005 (190 steps, not 200), then 0.95 to 1 by 0.01: 196 values.
  std::vector<float> expected;
  for (int i = 0; i < 190; ++i) expected.push_back(float(i) * 0.005f);
  for (int i = 95; i <= 100; ++i) expected.push_back(float(i) * 0.01f);
  ASSERT_EQ(steps.size(), expected.size());
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i].value, expected[i], 1e-6f) << "step " << i;
  EXPECT_FLOAT_EQ(steps.back().value, 1.0f);

  // Without an app-open ad a step is 0.035 s, which at 60 frames a second ends on its third
  // frame. (The first steps share their frames with the consent step's pause; 0.945 is also
  // held through the waits for remote configuration and the app-open ad, 1 through the load.)
  for (size_t i = 10; i + 1 < steps.size(); ++i) {
    if (i == 189) continue;
    EXPECT_EQ(steps[i].frames, 3) << "step " << i << " at " << steps[i].value;
  }

  EXPECT_TRUE(Panel_Loading::ins->isLoadingDone);
  EXPECT_TRUE(active(holder().panelHome));
  EXPECT_FALSE(active(holder().panelLoading));
  EXPECT_EQ(rt.world().activeSceneName(), "Main");
  EXPECT_TRUE(StoredKeys::Has(StoredKeys::FIRST_LOADING));
  EXPECT_EQ(EventCount("first_loading_complete"), 1);
}

TEST_F(LoadingFlowTest, LaterStartsFindFirstLoadingAndSendNoEvent) {
  StoredKeys::SetInt(StoredKeys::FIRST_LOADING, 1);
  Boot();
  RecordBar();
  EXPECT_EQ(EventCount("first_loading_complete"), 0);
  EXPECT_TRUE(active(holder().panelHome));
}

TEST_F(LoadingFlowTest, ReadyAppOpenAdShortensStepsSkipsTheEightSecondsAndIsShown) {
  Boot();  // the fake ad service fills the app-open ad as soon as the consent step sets it up
  const std::vector<BarStep> steps = RecordBar();
  ASSERT_EQ(steps.size(), 196u);
  int oneFrame = 0;
  for (size_t i = 10; i + 1 < steps.size(); ++i) oneFrame += steps[i].frames == 1 ? 1 : 0;
  EXPECT_EQ(oneFrame, int(steps.size()) - 12);  // 0.01 s steps: one frame each (but 0.945's waits)
  const int at95 = IndexOf(steps, 0.95f);
  ASSERT_GE(at95, 0);
  EXPECT_LT(steps[at95].countTime, 4.0f);  // about 3.3 s of bar, no wait for 8 s
  EXPECT_EQ(fakes.ads->shows(AdFormat::AppOpen), 1);
}

// Remote configuration gets at most 5 s once the profile is loaded; the routine goes on the
// moment it arrives.
struct RemoteCase {
  const char* name;
  double arrivesAfter;  // seconds after the remote wait began; < 0: never
  double expectedWait;
};

class RemoteWaitTest : public LoadingFlowTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteWaitTest, WaitsForRemoteConfigurationAtMostFiveSeconds) {
  const RemoteCase c = GetParam();
  analytics->status = services::AnalyticsStatus::UnavailableOther;  // no fetch: _isRemoteDone stays false
  fakes.ads->SetFill(AdFormat::AppOpen, false);
  Boot();
  double waitBegan = -1;
  const std::vector<BarStep> steps = RecordBar([&] {
    const float f = Panel_Loading::ins->fillAmount();
    // The remote wait begins when the last 0.005 step (0.945, three frames) has passed.
    if (waitBegan < 0 && std::abs(f - 0.945f) < 1e-6f) waitBegan = rt.time().time + 0.05;
    if (c.arrivesAfter >= 0 && waitBegan >= 0 && rt.time().time >= waitBegan + c.arrivesAfter)
      AnalyticsManager::Instance->_isRemoteDone = true;
  });
  const int at945 = IndexOf(steps, 0.945f), at95 = IndexOf(steps, 0.95f);
  ASSERT_GE(at945, 0);
  ASSERT_EQ(at95, at945 + 1);
  const double held = steps[at95].gameTime - steps[at945].gameTime;
  // The last step's three frames, the wait, then a frame or so for each poll that follows.
  EXPECT_GE(held, 0.05 + c.expectedWait - 1e-4) << c.name;
  EXPECT_LE(held, 0.05 + c.expectedWait + 4.0 / 60.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteWaitTest,
                         ::testing::Values(RemoteCase{"never arrives", -1, 5.0},
                                           RemoteCase{"arrives after 3 s", 3.0, 3.0}),
                         [](const auto& info) {
                           return std::string(info.param.arrivesAfter < 0 ? "Never" : "After3s");
                         });

// At 25 frames a second every 0.035 s step takes one 0.04 s frame, so the first phase ends at
// 7.6 s and the routine waits for the 8 s since the consent step.
class AppOpenWaitTest : public LoadingFlowTest {
 protected:
  AppOpenWaitTest() : LoadingFlowTest(0.04) {}
};

TEST_F(AppOpenWaitTest, WithoutAppOpenAdWaitsUntilEightSecondsSinceTheConsentStep) {
  fakes.ads->SetFill(AdFormat::AppOpen, false);
  Boot();
  const std::vector<BarStep> steps = RecordBar();
  const int at945 = IndexOf(steps, 0.945f), at95 = IndexOf(steps, 0.95f);
  ASSERT_GE(at945, 0);
  ASSERT_EQ(at95, at945 + 1);
  EXPECT_LT(steps[at945].countTime, 7.9f);
  EXPECT_GE(steps[at95].countTime, 8.0f);
  EXPECT_LT(steps[at95].countTime, 8.0f + 2 * 0.04f);
  EXPECT_EQ(fakes.ads->shows(AdFormat::AppOpen), 0);
}

TEST_F(LoadingFlowTest, OfflineAtStartWaitsBehindTheNetworkPanelUntilItsButtonCloses) {
  fakes.network->SetReachable(false);
  Boot();
  rt.RunFor(3);
  EXPECT_TRUE(active(holder().panelNetwork));
  EXPECT_FLOAT_EQ(Panel_Loading::ins->fillAmount(), 0);
  EXPECT_EQ(fakes.consent->updates, 0);  // the consent step waits for the network

  // The button does nothing while offline.
  EXPECT_TRUE(TapControl("Canvas/PanelNetwork/Box/BtnRetry"));
  rt.Frame();
  EXPECT_TRUE(active(holder().panelNetwork));

  fakes.network->SetReachable(true);
  rt.RunFor(1);
  EXPECT_EQ(fakes.consent->updates, 1);
  EXPECT_GT(Panel_Loading::ins->fillAmount(), 0);
  EXPECT_TRUE(active(holder().panelNetwork));  // it stays up until its button closes it

  ASSERT_TRUE(TapControl("Canvas/PanelNetwork/Box/BtnRetry"));
  rt.Frame();
  EXPECT_FALSE(active(holder().panelNetwork));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(RunUntil([] { return Panel_Loading::ins->isLoadingDone; }));
}

// The consent step against the desktop consent service, its form a panel of the screens.
class ConsentStepTest : public LoadingFlowTest {
 protected:
  std::string file = assets.path("consent.json");

  void BootAsked() {
    UseLocalConsent(file);
    Boot();
    ConsentManager::Instance->askWhenHeadless = true;
  }
  static bool FormShowing() { return ConsentManager::Instance->form && ConsentManager::Instance->form->isShowing(); }
  std::string Remembered() const {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

struct Answer {
  const char* button;
  bool allowed;
};

class ConsentAnswerTest : public ConsentStepTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(ConsentAnswerTest, FormFreezesGameTimeUntilAnsweredAndTheAnswerDecidesTheAdSetup) {
  const Answer a = GetParam();
  BootAsked();
  ASSERT_TRUE(RunUntil(FormShowing, 30));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
  const float fill = Panel_Loading::ins->fillAmount();
  rt.RunFor(2);
  EXPECT_FLOAT_EQ(Panel_Loading::ins->fillAmount(), fill);  // the bar waits in game time

  ASSERT_TRUE(TapControl(std::string("Canvas/PanelConsent/Box/") + a.button));
  rt.Frame();
  EXPECT_FALSE(FormShowing());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_NE(Remembered().find(a.allowed ? "true" : "false"), std::string::npos) << Remembered();
  rt.RunFor(0.5);
  // Allowed: the app-open controller and the mediation wrapper each initialise the ad service.
  EXPECT_EQ(fakes.ads->initializations, a.allowed ? 2 : 0);
  EXPECT_TRUE(RunUntil([] { return Panel_Loading::ins->isLoadingDone; }));
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentAnswerTest,
                         ::testing::Values(Answer{"BtnAccept", true}, Answer{"BtnDecline", false}),
                         [](const auto& info) { return std::string(info.param.allowed ? "Accept" : "Decline"); });

TEST_F(ConsentStepTest, RememberedAnswerShowsNoForm) {
  std::ofstream(file) << R"({"canRequestAds":true})";
  BootAsked();
  rt.RunFor(1);
  EXPECT_EQ(fakes.ads->initializations, 2);
  EXPECT_TRUE(RunUntil([] { return Panel_Loading::ins->isLoadingDone; }, 3000));
}

TEST_F(ConsentStepTest, HeadlessRunWithNoOneToAskAllowsAdsAndRemembersNothing) {
  UseLocalConsent(file);
  Boot();
  rt.RunFor(1);
  EXPECT_FALSE(FormShowing());
  EXPECT_EQ(fakes.ads->initializations, 2);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(LoadingFlowTest, ConsentUpdateErrorSetsAdsUpWithoutPausing) {
  fakes.consent->updateError = "no consent service";
  Boot();
  rt.Frame();
  for (int i = 0; i < 30; ++i) {
    rt.Frame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  }
  EXPECT_EQ(fakes.consent->forms, 0);
  EXPECT_EQ(fakes.ads->initializations, 2);
}

TEST_F(LoadingFlowTest, RefusedConsentLeavesTheAdServicesUnset) {
  fakes.consent->canRequestAds = false;
  Boot();
  rt.RunFor(1);
  EXPECT_EQ(fakes.consent->forms, 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);  // resumed after the form step
  EXPECT_EQ(fakes.ads->initializations, 0);
}

}  // namespace
}  // namespace kelvora::test
