/*
 * Schedules tasks with Timer on an owner component and counts how often they run as frames go by.
 * The tests cover the plain delay, an owner that is deactivated or destroyed, stopped game time,
 * and a missing owner or task.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include "game/foundation/Timer.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

class FoundationTimerOwner : public engine::Component {};
ENGINE_COMPONENT(FoundationTimerOwner);

class FoundationTimer : public FoundationFixture {
 protected:
  FoundationTimerOwner* owner = nullptr;
  int runs = 0;
  void SetUp() override { owner = world().CreateObject("Owner")->AddComponent<FoundationTimerOwner>(); }
  void Schedule(float delay) {
    EXPECT_TRUE(Timer::Schedule(owner, delay, [this] { ++runs; }));
  }
};

// Frames are 1/60 s, so half a second is 30 frames.
TEST_F(FoundationTimer, RunsTheTaskOnceAfterTheDelay) {
  Schedule(0.5f);
  EXPECT_EQ(Timer::behaviour.get(), owner);
  // 25 frames fall short of the 30 and 35 pass them, so rounding in the summed frame times cannot
  // change the outcome.
  rt.RunFrames(25);
  EXPECT_EQ(runs, 0);
  rt.RunFrames(10);
  EXPECT_EQ(runs, 1);
  rt.RunFrames(100);
  EXPECT_EQ(runs, 1);
}

TEST_F(FoundationTimer, OwnerDeactivatedBeforeTheDelayEndsNeverRunsTheTask) {
  Schedule(0.5f);
  rt.RunFrames(10);
  owner->gameObject()->SetActive(false);
  rt.RunFrames(60);
  // Activating the owner again does not revive the wait: 60 more frames would have been enough for
  // it.
  owner->gameObject()->SetActive(true);
  rt.RunFrames(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(FoundationTimer, OwnerDestroyedBeforeTheDelayEndsNeverRunsTheTask) {
  Schedule(0.2f);
  rt.Frame();
  world().Destroy(owner->gameObject());
  rt.RunFrames(60);
  EXPECT_EQ(runs, 0);
}

TEST_F(FoundationTimer, TaskScheduledAtTimeScaleZeroRunsOnlyAfterTheScaleIsRaised) {
  engine::Time::setTimeScale(0);
  Schedule(0.1f);
  // At normal scale this would be 5 seconds, far beyond the delay.
  rt.RunFrames(300);
  EXPECT_EQ(runs, 0);
  engine::Time::setTimeScale(1);
  rt.RunFrames(10);
  EXPECT_EQ(runs, 1);
}

TEST_F(FoundationTimer, WithoutAnOwnerNothingIsScheduled) {
  engine::Log::Capture log;
  EXPECT_FALSE(Timer::Schedule(nullptr, 0.1f, [this] { ++runs; }));
  EXPECT_TRUE(log.contains("no owner"));
  rt.RunFrames(20);
  EXPECT_EQ(runs, 0);
}

TEST_F(FoundationTimer, AnEmptyTaskIsReportedWhenTheDelayEnds) {
  EXPECT_TRUE(Timer::Schedule(owner, 0.1f, nullptr));
  // Opened after Schedule, so the message must come from the end of the delay, not from the call.
  engine::Log::Capture log;
  rt.RunFrames(20);
  EXPECT_TRUE(log.contains("task is empty"));
}

}  // namespace
}  // namespace kelvora::test
