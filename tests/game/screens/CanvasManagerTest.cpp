/*
 * Boots the small level to its home screen, then drives the canvas holder's ad notices and rating
 * call directly, without taps. Frames are stepped by hand and the label, callback count and panel
 * visibility are read between steps, so each timing is checked against game time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "game/ads/AdsManager.h"
#include "game/level/GameManager.h"

#include "tests/support/SmallLevelScreensFixture.h"

namespace kelvora::test {
namespace {

class CanvasManagerTest : public SmallLevelScreensFixture {
 protected:
  void SetUp() override { BootToHome(); }
  std::string Countdown() { return holder().objAdsWarning->txtCooldown->text; }
};

TEST_F(CanvasManagerTest, CountdownShowsFiveToZeroOneSecondApart) {
  holder().objAdsWarning->gameObject()->SetActive(true);
  holder().objAdsWarning->Cooldown();
  std::vector<std::string> seen{Countdown()};
  std::vector<double> at{rt.time().time};
  // Seven seconds outlast the five-second countdown, so a change after "0" would also be recorded
  // and fail the comparison.
  for (int i = 0; i < 60 * 7; ++i) {
    rt.Frame();
    if (Countdown() != seen.back()) {
      seen.push_back(Countdown());
      at.push_back(rt.time().time);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  // The tolerance is a frame and a half, because a change is only noticed at a frame's end.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0, 1.5 / 60.0);
}

TEST_F(CanvasManagerTest, AdsWarningHidesAfterItsWaitAndRunsTheAction) {
  int done = 0;
  holder().ShowAdsWarning([&] { ++done; }, 5);
  EXPECT_TRUE(active(holder().objAdsWarning));
  EXPECT_EQ(Countdown(), "5");
  // Stops 0.05 s short of the wait: four seconds have ticked off, so "1" still shows; the next 0.1
  // s crosses 5.
  rt.RunFor(4.95);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Countdown(), "1");
  rt.RunFor(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(active(holder().objAdsWarning));
}

TEST_F(CanvasManagerTest, AdsSplashShowsForItsWaitInGameTime) {
  int done = 0;
  holder().ShowAdsSplash([&] { ++done; }, 1);
  EXPECT_TRUE(active(holder().objAdsSplash));
  rt.RunFor(0.95);
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(active(holder().objAdsSplash));
  rt.RunFor(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(active(holder().objAdsSplash));
}

TEST_F(CanvasManagerTest, ShowRateOnlyLogsTheRatingLevelAndTheLevel) {
  AdsManager::Instance->RateInLevel = 10000;
  GameManager::ins->level = 6;
  engine::Log::Capture log;
  holder().ShowRate();
  EXPECT_TRUE(log.contains("10000 6")) << log.text();
  EXPECT_TRUE(active(holder().panelHome));
}

}  // namespace
}  // namespace kelvora::test
