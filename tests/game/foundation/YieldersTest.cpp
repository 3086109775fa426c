/*
 * Checks that Yielders hands out shared wait objects and that coroutines can await them, several
 * at a time included. FoundationWaiter's routines set a flag after each wait, which shows the
 * tests how far they have come.
 */
#include <cmath>

#include "game/foundation/Yielders.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

class FoundationWaiter : public engine::Component {
 public:
  bool timed = false;
  bool endOfFrame = false;
  bool fixedStep = false;
  engine::Routine ie_Timed(float seconds) {
    co_await Yielders::Get(seconds);
    timed = true;
  }
  engine::Routine ie_Shared() {
    co_await Yielders::EndOfFrame();
    endOfFrame = true;
    co_await Yielders::FixedUpdate();
    fixedStep = true;
  }
};
ENGINE_COMPONENT(FoundationWaiter);

using FoundationYielders = FoundationFixture;

TEST_F(FoundationYielders, SameSecondsGiveTheSameWaitObject) {
  const engine::WaitForSeconds& half = Yielders::Get(0.5f);
  // Compares addresses, because sharing means the same object and not just equal seconds.
  EXPECT_EQ(&Yielders::Get(0.5f), &half);
  EXPECT_NE(&Yielders::Get(0.25f), &half);
  EXPECT_EQ(half.seconds, 0.5f);
  // Many more values do not move the ones handed out before.
  for (int i = 0; i < 300; ++i) Yielders::Get(float(i) * 0.01f + 1000);
  EXPECT_EQ(&Yielders::Get(0.5f), &half);
  EXPECT_EQ(&Yielders::EndOfFrame(), &Yielders::EndOfFrame());
  EXPECT_EQ(&Yielders::FixedUpdate(), &Yielders::FixedUpdate());
  // NaN does not equal even itself, so it could not be found again as a key; it gets a wait of
  // zero seconds.
  EXPECT_EQ(Yielders::Get(std::nanf("")).seconds, 0.0f);
}

TEST_F(FoundationYielders, OneSharedWaitServesSeveralRoutines) {
  auto* a = world().CreateObject("A")->AddComponent<FoundationWaiter>();
  auto* b = world().CreateObject("B")->AddComponent<FoundationWaiter>();
  a->StartRoutine(a->ie_Timed(0.25f));
  rt.RunFrames(5);
  b->StartRoutine(b->ie_Timed(0.25f));  // b ends 5 frames after a
  // A wait of 0.25 s is 15 frames. After these, a has had 17 and b 12; five more bring b to 17.
  rt.RunFrames(12);
  EXPECT_TRUE(a->timed);
  EXPECT_FALSE(b->timed);
  rt.RunFrames(5);
  EXPECT_TRUE(b->timed);
}

TEST_F(FoundationYielders, SharedEndOfFrameAndPhysicsStepWaitsResume) {
  auto* a = world().CreateObject("A")->AddComponent<FoundationWaiter>();
  a->StartRoutine(a->ie_Shared());
  EXPECT_FALSE(a->endOfFrame);
  rt.Frame();
  EXPECT_TRUE(a->endOfFrame);
  // The routine asks for the fixed step only once the first frame has ended, so the step is looked
  // for in the frames after it.
  rt.RunFrames(2);
  EXPECT_TRUE(a->fixedStep);
}

}  // namespace
}  // namespace kelvora::test
