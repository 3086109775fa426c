#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Counts the moments it is given and keeps a routine waiting on the real clock, the kind of
// wait that runs on at time scale 0.
struct Busy : Component {
  int updates = 0, fixedUpdates = 0;
  bool realWaitDone = false;
  std::vector<std::string> pauses;  // what OnApplicationPause saw: "pause@<time>" / "resume"
  void Start() override { StartRoutine(WaitReal()); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnApplicationPause(bool paused) override {
    pauses.push_back(paused ? "pause" : std::string("resume:") + (Runtime::Current()->suspended() ? "frozen" : "live"));
  }
  Routine WaitReal() {
    co_await WaitForSecondsRealtime{2};
    realWaitDone = true;
  }
};
ENGINE_COMPONENT(Busy);

class ApplicationPause : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* go = rt.world().CreateObject("Busy");
    busy = go->AddComponent<Busy>();
    mover = rt.world().CreateObject("Mover")->transform();
    Tween::Move(mover, {10, 0, 0}, 10);
    rt.RunFrames(30);
  }
  Input& input() { return *rt.module<Input>(); }

  Runtime rt{{.headless = true}};
  Busy* busy = nullptr;
  Transform* mover = nullptr;
};

// Away for 35 s: nothing of the game moves, not even what runs on the real clock, and the
// frames go on so the return can arrive. Back, it all goes on from where it stood.
TEST_F(ApplicationPause, FreezesTheGameUntilTheResume) {
  input().QueuePause(true);
  rt.Frame();
  ASSERT_TRUE(rt.suspended());
  const TimeState before = rt.time();
  const int updates = busy->updates, fixed = busy->fixedUpdates;
  const glm::vec3 at = mover->position();
  int posted = 0;
  rt.mainThread().Post([&] { ++posted; });

  rt.RunFor(35);
  EXPECT_EQ(rt.time().time, before.time);
  EXPECT_EQ(rt.time().unscaledTime, before.unscaledTime);
  EXPECT_EQ(rt.time().deltaTime, 0);
  EXPECT_NEAR(rt.time().realTime - before.realTime, 35, 1e-6) << "the real clock runs on";
  EXPECT_GT(rt.time().frameCount, before.frameCount + 2000) << "frames go on";
  EXPECT_EQ(busy->updates, updates);
  EXPECT_EQ(busy->fixedUpdates, fixed);
  EXPECT_FALSE(busy->realWaitDone);
  EXPECT_EQ(mover->position(), at);
  EXPECT_EQ(posted, 0) << "posted work waits for the return";

  input().QueuePause(false);
  rt.Frame();
  EXPECT_FALSE(rt.suspended());
  EXPECT_EQ(busy->pauses, (std::vector<std::string>{"pause", "resume:live"}));
  EXPECT_EQ(posted, 0) << "the resume frame drained before it came";
  rt.Frame();
  EXPECT_EQ(posted, 1);
  EXPECT_GT(busy->updates, updates);
  rt.RunFor(2.1);
  EXPECT_TRUE(busy->realWaitDone);
  EXPECT_GT(mover->position().x, at.x);
}

// The pause lands in a frame's input: that frame stops there, its time given back.
TEST_F(ApplicationPause, TheFrameThatPausesSpendsNoTime) {
  const double time = rt.time().time, unscaled = rt.time().unscaledTime;
  const int updates = busy->updates;
  input().QueuePause(true);
  rt.Frame();
  EXPECT_EQ(rt.time().time, time);
  EXPECT_EQ(rt.time().unscaledTime, unscaled);
  EXPECT_EQ(busy->updates, updates);
}

// A finger on the screen when the game goes away is cancelled (a press it held clicks nothing),
// and touches and keys that arrive while it is away are not applied.
TEST_F(ApplicationPause, CancelsTheFingersAndTakesNoInputWhileAway) {
  Input::InjectPointer(1, PointerAction::Down, {100, 100});
  Input::InjectKey(Key::Space, true);
  rt.Frame();
  ASSERT_TRUE(Input::pointerHeld());
  ASSERT_TRUE(Input::GetKey(Key::Space));

  input().QueuePause(true);
  rt.Frame();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_TRUE(Input::pointerCanceled());
  EXPECT_FALSE(Input::GetKey(Key::Space));

  Input::InjectPointer(2, PointerAction::Down, {200, 200});
  Input::InjectKey(Key::Space, true);
  rt.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(Key::Space));

  input().QueuePause(false);
  Input::InjectPointer(3, PointerAction::Down, {300, 300});
  rt.Frame();
  ASSERT_EQ(Input::touchCount(), 1) << "back: touches count again";
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
}

// A second pause before the return (focus lost, then minimised) is told to the components but
// does not stack: one resume brings the game back.
TEST_F(ApplicationPause, OneResumeEndsAnyNumberOfPauses) {
  rt.SendApplicationPause(true);
  rt.SendApplicationPause(true);
  rt.SendApplicationPause(false);
  EXPECT_FALSE(rt.suspended());
  EXPECT_EQ(busy->pauses, (std::vector<std::string>{"pause", "pause", "resume:live"}));
  const int updates = busy->updates;
  rt.Frame();
  EXPECT_EQ(busy->updates, updates + 1);
}

}  // namespace
