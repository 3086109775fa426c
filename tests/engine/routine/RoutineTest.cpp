/*
 * Runs coroutines on a component through a real headless Runtime and checks when they resume, stop
 * and end. The routines in Steps append a tag to `done` once their waits are over, so a test
 * starts one, advances frames and reads the tags or their order. The fixture makes a fresh world
 * and host object for each test. Frames have a fixed length, so elapsed time follows from the
 * number of frames run.
 */
#include <gtest/gtest.h>

#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
struct Steps : Component {
  std::vector<std::string> done;
  bool gate = false;

  Routine Scaled(float seconds) {
    co_await WaitForSeconds{seconds};
    done.push_back("scaled");
  }
  Routine Real(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    done.push_back("real");
  }
  Routine Frames(int n) {
    // The body runs up to its first wait inside StartRoutine, so n waits end in the n-th frame
    // after the start.
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    done.push_back("frames");
  }
  Routine Gate() {
    // The lambda reads `gate` through `this`, so a change made between frames is seen at the next
    // poll.
    co_await WaitUntil([this] { return gate; });
    done.push_back("gate");
  }
  Routine Child() {
    co_await NextFrame{};
    co_await NextFrame{};
    done.push_back("child");
  }
  Routine Parent() {
    done.push_back("parent-start");
    co_await Child();
    done.push_back("parent-end");
  }
  Routine Fixed(int steps) {
    for (int i = 0; i < steps; ++i) co_await WaitForFixedUpdate{};
    done.push_back("fixed");
  }
  Routine EndOfFrameTwice() {
    co_await WaitForEndOfFrame{};
    done.push_back("eof1@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    done.push_back("eof2@" + std::to_string(Time::frameCount()));
  }
  Routine StopsItself() {
    co_await NextFrame{};
    // Stopping does not unwind the running body: it goes on to the next co_await and is never
    // resumed from there.
    StopAllRoutines();
    co_await NextFrame{};
    done.push_back("should not run");
  }
};

struct RoutineTest : ::testing::Test {
  // Each frame is worth 0.1 s, so 10 frames make one second.
  Runtime rt{{.headless = true, .fixedFrameSeconds = 0.1}};
  Steps* steps = nullptr;
  GameObject* go = nullptr;
  void SetUp() override {
    go = rt.world().CreateObject("Host");
    steps = go->AddComponent<Steps>();
  }
  bool Has(const std::string& what) const {
    return std::find(steps->done.begin(), steps->done.end(), what) != steps->done.end();
  }
};
}  // namespace

TEST_F(RoutineTest, ScaledWaitStallsAtTimeScaleZeroWhileRealTimeRunsOn) {
  steps->StartRoutine(steps->Scaled(0.5f));
  steps->StartRoutine(steps->Real(0.5f));
  Time::setTimeScale(0);
  rt.RunFrames(10);  // a full real second
  EXPECT_TRUE(Has("real"));
  EXPECT_FALSE(Has("scaled"));
  Time::setTimeScale(1);
  // Four frames give 0.4 s of scaled time, short of 0.5, and two more give 0.6, which keeps the
  // checks off the exact boundary.
  rt.RunFrames(4);
  EXPECT_FALSE(Has("scaled"));
  rt.RunFrames(2);
  EXPECT_TRUE(Has("scaled"));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutinesForGood) {
  auto h = steps->StartRoutine(steps->Scaled(0.2f));
  EXPECT_TRUE(rt.routines().IsRunning(h));
  go->SetActive(false);
  EXPECT_FALSE(rt.routines().IsRunning(h));
  go->SetActive(true);
  // Half a second would be ample for the 0.2 s wait if reactivation revived it.
  rt.RunFrames(5);
  EXPECT_FALSE(Has("scaled"));
  // An inactive object cannot start one either.
  go->SetActive(false);
  EXPECT_FALSE(steps->StartRoutine(steps->Scaled(0.1f)));
}

TEST_F(RoutineTest, DisablingTheComponentDoesNotStopThem) {
  steps->StartRoutine(steps->Frames(2));
  steps->setEnabled(false);
  rt.RunFrames(3);
  EXPECT_TRUE(Has("frames"));
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsThem) {
  auto h = steps->StartRoutine(steps->Frames(3));
  rt.world().Destroy(go);
  // Destroy takes effect at the end of a frame. Frames(3) needs three, so after one it can only
  // have ended with its owner.
  rt.Frame();
  EXPECT_FALSE(rt.routines().IsRunning(h));
  EXPECT_EQ(rt.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  steps->StartRoutine(steps->Frames(3));
  rt.RunFrames(2);
  EXPECT_FALSE(Has("frames"));
  rt.Frame();
  EXPECT_TRUE(Has("frames"));
}

TEST_F(RoutineTest, ConditionIsPolledUntilItHolds) {
  steps->StartRoutine(steps->Gate());
  rt.RunFrames(3);
  EXPECT_FALSE(Has("gate"));
  steps->gate = true;
  rt.Frame();
  EXPECT_TRUE(Has("gate"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  steps->StartRoutine(steps->Parent());
  EXPECT_EQ(steps->done, (std::vector<std::string>{"parent-start"}));
  // The child's two waits take both frames, and the parent resumes in the same frame the child
  // ends.
  rt.RunFrames(2);
  EXPECT_EQ(steps->done, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
}

TEST_F(RoutineTest, FixedStepWaitsCountPhysicsSteps) {
  // 0.1 s frames hold five 0.02 s steps each.
  steps->StartRoutine(steps->Fixed(7));
  // Five of the seven steps pass here; the remaining two come in the second frame.
  rt.Frame();
  EXPECT_FALSE(Has("fixed"));
  rt.Frame();
  EXPECT_TRUE(Has("fixed"));
}

TEST_F(RoutineTest, EndOfFrameWaitsOnceAFrame) {
  steps->StartRoutine(steps->EndOfFrameTwice());
  rt.Frame();
  rt.Frame();
  EXPECT_EQ(steps->done, (std::vector<std::string>{"eof1@1", "eof2@2"}));
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextWait) {
  steps->StartRoutine(steps->StopsItself());
  rt.RunFrames(3);
  EXPECT_FALSE(Has("should not run"));
  EXPECT_EQ(rt.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopOneKeepsTheOthers) {
  auto a = steps->StartRoutine(steps->Frames(1));
  // 0.05 s is shorter than one frame, so both routines would have finished within the two frames
  // run.
  steps->StartRoutine(steps->Real(0.05f));
  steps->StopRoutine(a);
  rt.RunFrames(2);
  EXPECT_EQ(steps->done, (std::vector<std::string>{"real"}));
}
