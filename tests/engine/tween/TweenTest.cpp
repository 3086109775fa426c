/*
 * Checks the tween engine by stepping a headless runtime frame by frame and comparing target
 * values, callback logs and pool counts with results worked out by hand. A test starts a tween
 * through a static call on Tween, adjusts it with chained setters, and then lets frames advance
 * it. Because a frame is a fixed 1/60 s, the log can name the exact frame in which a callback ran.
 * The Tween returned is a handle onto a pooled record, so several tests look at what the handle
 * still reaches after its tween has ended.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/tween/Fadeable.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace engine::test {
namespace {

constexpr int kFps = 60;  // headless frames are 1/60 s

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest builds a new fixture for each test, so frame numbers in the log count from that
// test's own runtime. The members depend on their order: mover needs rt, and t needs mover.
class TweenFixture : public ::testing::Test {
 protected:
  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  GameObject* mover = rt.world().CreateObject("Mover");
  Transform* t = mover->transform();
  std::vector<std::string> log;

  // Rounds to the nearest whole frame, so 0.25 s is 15 frames and float error in the product
  // cannot drop one.
  void Seconds(float s) { rt.RunFrames(int(std::lround(s * kFps))); }
  // Logs the callbacks of a tween with the frame they ran in.
  Tween Logged(Tween tween, const std::string& tag) {
    // The tag is captured by value because the callbacks run in later frames, when the argument no
    // longer exists. The log is reached through the fixture, which outlives the test body.
    return tween.OnComplete([this, tag] { log.push_back(tag + " complete@" + std::to_string(Time::frameCount())); })
        .OnKill([this, tag] { log.push_back(tag + " kill@" + std::to_string(Time::frameCount())); });
  }
};

TEST_F(TweenFixture, MoveEndsOnTargetThenRunsCompleteAndKillInTheSameFrame) {
  Tween move = Logged(Tween::Move(t, {10, 0, 0}, 1).SetEase(Ease::Linear), "move");
  Seconds(0.5f);
  EXPECT_NEAR(t->position().x, 5, 1e-3f);
  EXPECT_TRUE(move.IsActive());
  Seconds(0.5f);
  // The end value is compared exactly, not within a tolerance: the last step has to land on the
  // target itself, whatever rounding the steps before it gathered.
  EXPECT_EQ(t->position(), glm::vec3(10, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"move complete@60", "move kill@60"}));
  EXPECT_FALSE(move.IsActive());
}

// Out-quad is 1 - (1 - p)^2, so halfway through the time the move has covered 1 - 0.25 = 0.75 of
// its distance; a linear ease would give 0.5.
TEST_F(TweenFixture, TheDefaultEaseIsOutQuad) {
  Tween::LocalMoveX(t, 1, 1);
  Seconds(0.5f);
  EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-3f);
}

// The count is asked for by object and the kill by transform, and both refer to the same two
// tweens. The other object's tween runs on and ends at frame 60, although the test goes on to
// frame 75.
TEST_F(TweenFixture, KillAllStopsTheObjectsTweensWithOnlyTheirKillCallbacks) {
  GameObject* other = rt.world().CreateObject("Other");
  Logged(Tween::Move(t, {10, 0, 0}, 1), "a");
  Logged(Tween::Scale(t, 2.0f, 1), "b");
  Tween theirs = Logged(Tween::Move(other->transform(), {0, 5, 0}, 1), "other");
  Seconds(0.25f);
  EXPECT_EQ(Tween::CountOf(mover), 2);
  EXPECT_EQ(Tween::KillAll(t), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a kill@15", "b kill@15"}));
  const glm::vec3 stoppedAt = t->position();
  Seconds(1);
  EXPECT_EQ(t->position(), stoppedAt);
  EXPECT_EQ(other->transform()->position(), glm::vec3(0, 5, 0));
  EXPECT_EQ(log.back(), "other kill@60");
  EXPECT_FALSE(theirs.IsActive());
}

TEST_F(TweenFixture, KillingThroughTheHandleCanCompleteFirst) {
  Tween stopped = Logged(Tween::LocalMoveY(t, 3, 1), "stopped");
  Tween finished = Logged(Tween::LocalMoveX(t, 4, 1), "finished");
  rt.Frame();
  // Kill leaves the value where the one frame brought it and runs only the kill callback. Complete
  // first jumps to the end value, then runs the complete and kill callbacks, all within the call
  // and without another frame.
  stopped.Kill();
  finished.Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"stopped kill@1", "finished complete@1", "finished kill@1"}));
  EXPECT_EQ(t->localPosition().x, 4);
  EXPECT_LT(t->localPosition().y, 3);
}

TEST_F(TweenFixture, AStaleHandleNeverReachesTheTweenThatReusedItsRecord) {
  Tween first = Tween::LocalMoveX(t, 1, 0.1f);
  Seconds(0.2f);
  ASSERT_FALSE(first.IsActive());
  Tween second = Tween::LocalMoveY(t, 1, 1).SetEase(Ease::Linear);
  EXPECT_EQ(second.slot(), first.slot());  // the pool handed the record out again
  // Both calls go through the stale handle and must do nothing. If they reached the reused record,
  // the first would end the second tween and the delay would hold y at 0 instead of 0.5.
  first.Kill();
  first.SetDelay(10);
  Seconds(0.5f);
  EXPECT_TRUE(second.IsActive());
  EXPECT_NEAR(t->localPosition().y, 0.5f, 1e-3f);
}

// Twenty-four tweens are started in all, but at most eight live at once: each lasts 6 frames and a
// round runs 12. The pool therefore stays at eight records, and it would grow if finished ones
// were not reused.
TEST_F(TweenFixture, FinishedTweensGiveTheirRecordsBackToThePool) {
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 8; ++i) Tween::LocalMoveX(t, float(i), 0.1f);
    Seconds(0.2f);
  }
  EXPECT_EQ(rt.module<TweenManager>()->poolSize(), 8u);
  EXPECT_EQ(rt.module<TweenManager>()->activeCount(), 0u);
}

TEST_F(TweenFixture, SpeedBasedCurveTakesItsLengthOverItsSpeedAtAnEvenPace) {
  const std::vector<glm::vec3> points{{0, 0, 0}, {4, 0, 6}, {0, 2, 12}, {6, 0, 18}};
  constexpr float kSpeed = 5;
  // With SetSpeedBased the third argument is a speed in units per second, and the duration follows
  // from the length of the curve. Length and duration are read only after a first frame has run.
  Tween path = Tween::Path(t, points, kSpeed, PathType::CatmullRom).SetSpeedBased().SetEase(Ease::Linear);
  rt.Frame();
  const float length = path.PathLength();
  float chords = 0;
  for (size_t i = 1; i < points.size(); ++i) chords += glm::length(points[i] - points[i - 1]);
  EXPECT_GT(length, chords);  // a curve through the points is longer than the straight legs
  EXPECT_LT(length, chords * 1.15f);
  EXPECT_NEAR(path.Duration(), length / kSpeed, 1e-4f);

  // The last, partly used frame counts as a whole one. The small subtraction keeps float noise
  // from adding a frame when the length divides evenly.
  const int frames = int(std::ceil(length / kSpeed * kFps - 1e-3f));
  glm::vec3 previous = t->position();
  // Starts at 2 because one frame has already run, and stops before the last, whose step may be
  // shorter than the even pace of 5 / 60 units.
  for (int f = 2; f < frames; ++f) {
    rt.Frame();
    EXPECT_NEAR(glm::length(t->position() - previous), kSpeed / kFps, kSpeed / kFps * 0.01f) << "frame " << f;
    previous = t->position();
  }
  EXPECT_TRUE(path.IsActive());
  rt.Frame();
  EXPECT_FALSE(path.IsActive());
  EXPECT_EQ(t->position(), points.back());
}

// The legs are all 2 long and collinear, so the curve must neither bulge sideways nor overshoot:
// its length is exactly the 6 units between the ends.
TEST_F(TweenFixture, EquallySpacedPointsOnALineMakeAStraightCurve) {
  Tween path = Tween::Path(t, {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}}, 2, PathType::CatmullRom).SetSpeedBased();
  rt.Frame();
  EXPECT_NEAR(path.PathLength(), 6, 1e-4f);
  EXPECT_NEAR(t->position().x, 0, 1e-6f);
}

TEST_F(TweenFixture, TimedPathEndsExactlyOnItsLastPoint) {
  t->setPosition({1, 0, 1});
  const glm::vec3 last{-3.3f, 1.7f, 9.1f};
  for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
    Tween path = Tween::Path(t, {{2, 0, 3}, {-1, 1, 5}, last}, 1.5f, type, 10);
    Seconds(0.75f);
    EXPECT_NE(t->position(), last);
    Seconds(0.75f);
    EXPECT_FALSE(path.IsActive());
    EXPECT_EQ(t->position(), last);
    // Puts the target back so that the second path type starts from the same place and not from
    // the end point, where the first one left it.
    t->setPosition({1, 0, 1});
  }
}

TEST_F(TweenFixture, PathStartsFromWhereTheTargetIs) {
  t->setPosition({0, 0, -4});
  Tween::Path(t, {{0, 0, 0}, {0, 0, 4}}, 8, PathType::Linear).SetEase(Ease::Linear);
  rt.Frame();
  EXPECT_NEAR(t->position().z, -4 + 1.0f / kFps, 1e-4f);  // 8 m in 8 s, from z -4 on
}

TEST_F(TweenFixture, PathFacingWithPitchAndRollLockedTurnsOnlyTheYaw) {
  const std::vector<glm::vec3> route{{0, 0, 0}, {3, 1, 3}, {6, 2, 0}, {9, 1, -3}};
  Tween::Path(t, route, 4, PathType::CatmullRom)
      .SetSpeedBased()
      .SetOrientToPath(0)
      .SetLockRotation(Axis::X | Axis::Z)
      .SetEase(Ease::Linear);
  rt.Frame();
  // The 121 frames cover about 8 units at speed 4, while the straight legs alone add up to about
  // 13. The target is thus still moving throughout, and travel has a length to normalize.
  for (int f = 0; f < 120; ++f) {
    const glm::vec3 before = t->position();
    rt.Frame();
    glm::vec3 travel = t->position() - before;
    // Height is dropped because the locked pitch keeps forward level while the route climbs and
    // falls. The 0.99 leaves about 8 degrees for the gap between the step just made and the
    // direction at its end.
    travel.y = 0;
    const glm::vec3 forward = t->forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f);     // no pitch
    EXPECT_NEAR(t->right().y, 0, 1e-4f);  // no roll
    EXPECT_GT(glm::dot(glm::normalize(travel), forward), 0.99f) << "frame " << f;
  }
}

TEST_F(TweenFixture, EndlessSpinKeepsTurning) {
  Tween spin = Tween::LocalRotate(t, {360, 0, 0}, 1, RotateMode::FastBeyond360)
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Restart);
  // Angle about x after each time: the spin passes every angle, loop after loop.
  const struct {
    float seconds;
    float degrees;
  } samples[] = {{0.25f, 90}, {0.25f, 180}, {0.25f, 270}, {5.5f, 90}, {10.25f, 180}};
  // The times add up: the samples fall at 0.25, 0.5, 0.75, 6.25 and 16.5 s, and the fraction of a
  // second gives the angle. A turned vector is compared because Euler angles about x are ambiguous
  // beyond 90 degrees.
  for (const auto& s : samples) {
    Seconds(s.seconds);
    const glm::vec3 expected = glm::angleAxis(glm::radians(s.degrees), glm::vec3(1, 0, 0)) * glm::vec3(0, 0, 1);
    ExpectNear(t->localRotation() * glm::vec3(0, 0, 1), expected, 1e-3f);
  }
  EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenFixture, FastRotationTurnsTheShortWay) {
  t->setEulerAngles({0, 350, 0});
  Tween::Rotate(t, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  const float yaw = t->eulerAngles().y;
  // Halfway from 350 to 10 the yaw is 0, which may read as a hair above 0 or a hair below 360;
  // taking the smaller distance accepts both.
  EXPECT_NEAR(std::min(yaw, 360 - yaw), 0, 0.05f);  // through 0°, not through 180°
  Seconds(0.5f);
  EXPECT_NEAR(t->eulerAngles().y, 10, 1e-3f);
}

TEST_F(TweenFixture, LookAtEndsFacingThePoint) {
  t->setPosition({1, 0, 1});
  Tween::LookAt(t, {5, 0, 1}, 0.3f);
  Seconds(0.3f);
  ExpectNear(t->forward(), {1, 0, 0});
}

// A full second at time scale 0 is twice the length of both tweens, yet only the real-time one
// moves. Once the scale is back at 1, the other still needs its whole half second.
TEST_F(TweenFixture, RealTimeTweenRunsAtTimeScaleZeroAndAScaledOneWaits) {
  float scaled = 0, real = 0;
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 0.5f);
  Tween::To([&] { return real; }, [&](float v) { real = v; }, 1, 0.5f).SetRealTime();
  Time::setTimeScale(0);
  Seconds(1);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  Time::setTimeScale(1);
  Seconds(0.5f);
  EXPECT_EQ(scaled, 1);
}

// One row: the loop settings, how long to run a one-second move from 0 to 1, and the x expected
// then. Three yoyo loops at 1.25 s are a quarter into the way back, so x is 0.75.
struct LoopCase {
  int loops;
  LoopType type;
  float seconds;
  float expected;
};

TEST_F(TweenFixture, LoopsRestartOrComeBackTheWayTheyWent) {
  const LoopCase cases[] = {
      {3, LoopType::Yoyo, 0.5f, 0.5f},      {3, LoopType::Yoyo, 1.25f, 0.75f}, {3, LoopType::Yoyo, 1.75f, 0.25f},
      {3, LoopType::Yoyo, 2.25f, 0.25f},    {3, LoopType::Yoyo, 4, 1},         {2, LoopType::Yoyo, 4, 0},
      {2, LoopType::Restart, 1.25f, 0.25f}, {2, LoopType::Restart, 4, 1},
  };
  for (const LoopCase& c : cases) {
    t->setLocalPosition({0, 0, 0});
    Tween loop = Tween::LocalMoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    Seconds(c.seconds);
    EXPECT_NEAR(t->localPosition().x, c.expected, 1e-3f)
        << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart") << " at " << c.seconds << " s";
    // Some rows stop in mid-loop, and their tween would go on writing x during the next row. For
    // rows that have finished, the handle is stale and the call does nothing.
    loop.Kill();
  }
}

TEST_F(TweenFixture, RelativeEndValuesAreOffsetsFromTheStart) {
  t->setPosition({1, 2, 3});
  Tween::Move(t, {0, 0, 5}, 0.5f).SetRelative();
  Seconds(0.5f);
  EXPECT_EQ(t->position(), glm::vec3(1, 2, 8));

  Tween::LocalMoveY(t, 2, 0.5f).SetRelative();
  Seconds(0.5f);
  EXPECT_EQ(t->localPosition(), glm::vec3(1, 4, 8));

  // Path points are offsets from the start, not from one another: (1, 4, 8) plus the last point
  // gives (3, 4, 10), where chained offsets would end at z 12.
  Tween::Path(t, {{0, 0, 2}, {2, 0, 2}}, 0.5f, PathType::Linear).SetRelative();
  Seconds(0.5f);
  EXPECT_EQ(t->position(), glm::vec3(3, 4, 10));

  t->setLocalEulerAngles({0, 10, 0});
  Tween::LocalRotate(t, {0, 90, 0}, 0.5f).SetRelative();
  Seconds(0.5f);
  EXPECT_NEAR(t->localEulerAngles().y, 100, 1e-3f);
}

// Destroying the target ends its tween without the complete or the kill callback, unlike KillAll,
// which does run the kill callback.
TEST_F(TweenFixture, TargetDestroyedMidTweenDiesSilently) {
  int updates = 0;
  Tween move = Logged(Tween::Move(t, {10, 0, 0}, 1), "move").OnUpdate([&] { ++updates; });
  Seconds(0.25f);
  rt.world().Destroy(mover);
  const int updatesBefore = updates;
  Seconds(1);
  EXPECT_TRUE(log.empty());
  EXPECT_LE(updates, updatesBefore + 1);  // the frame of the destroy call still stepped it
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(rt.module<TweenManager>()->activeCount(), 0u);
}

// The three waits add up to one second: 0.5 s of delay and half of the move. The start value is
// taken when the delay ends, so the move runs from 4 to 10 and stands at 7.
TEST_F(TweenFixture, DelayedTweenStartsFromWhereTheTargetIsWhenTheDelayEnds) {
  int updates = 0;
  Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnUpdate([&] { ++updates; });
  Seconds(0.25f);
  t->setLocalPosition({4, 0, 0});
  Seconds(0.2f);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(t->localPosition().x, 4);
  Seconds(0.55f);  // half of the move
  EXPECT_NEAR(t->localPosition().x, 7, 1e-3f);
}

// Callbacks may kill and start tweens while the manager is still running the frame. The second leg
// must survive the end of the first, which is why one tween is counted afterwards.
TEST_F(TweenFixture, CompleteCallbackMayChainTheNextLegAndStopTheObjectsTweens) {
  int legTwoKills = 0;
  Tween::LocalMoveZ(t, 1, 0.5f).OnComplete([&] {
    EXPECT_EQ(Tween::KillAll(t), 0);  // the finishing tween is no longer among the object's tweens
    Tween::LocalMoveZ(t, 2, 0.5f).OnKill([&] { ++legTwoKills; });
  });
  Seconds(0.5f);
  EXPECT_EQ(Tween::CountOf(mover), 1);
  Seconds(0.25f);
  EXPECT_EQ(Tween::KillAll(mover), 1);
  EXPECT_EQ(legTwoKills, 1);
  EXPECT_GT(t->localPosition().z, 1);
  EXPECT_LT(t->localPosition().z, 2);
}

// The log also shows that a tween finishes completely in its turn: both callbacks of the first run
// before the second completes.
TEST_F(TweenFixture, TweensRunInStartOrder) {
  float value = 0;
  auto get = [&] { return value; };
  auto set = [&](float v) { value = v; };
  Logged(Tween::To(get, set, 5, 0.5f), "first");
  Logged(Tween::To(get, set, -5, 0.5f), "second");
  Seconds(0.5f);
  EXPECT_EQ(value, -5);  // both ran every frame; the later one wrote last
  EXPECT_EQ(log,
            (std::vector<std::string>{"first complete@30", "first kill@30", "second complete@30", "second kill@30"}));
}

class TweenFadingPanel : public Component, public Fadeable {
 public:
  float alpha() const override { return _alpha; }
  void setAlpha(float a) override { _alpha = a; }

 private:
  float _alpha = 1;
};
ENGINE_COMPONENT(TweenFadingPanel);

// Has no base class, only the two methods, so Fade must accept a type by its shape. It has no game
// object, and its fade is therefore not in mover's count.
struct PlainFader {
  float value = 0;
  float alpha() const { return value; }
  void setAlpha(float a) { value = a; }
};

TEST_F(TweenFixture, FadeDrivesOpacityAndBelongsToTheFadedObject) {
  auto* panel = mover->AddComponent<TweenFadingPanel>();
  Tween fade = Tween::Fade(panel, 0, 0.3f).SetEase(Ease::Linear);
  PlainFader plain;
  Tween::Fade(&plain, 1, 0.3f).SetEase(Ease::Linear);
  Seconds(0.15f);
  EXPECT_NEAR(panel->alpha(), 0.5f, 1e-3f);
  EXPECT_EQ(Tween::CountOf(mover), 1);
  Seconds(0.15f);
  EXPECT_EQ(panel->alpha(), 0);
  EXPECT_EQ(plain.value, 1);

  EXPECT_FALSE(fade.IsActive());

  Tween refade = Tween::Fade(panel, 1, 1);
  rt.world().DestroyImmediate(mover);
  Seconds(0.1f);  // must not touch the destroyed panel
  EXPECT_FALSE(refade.IsActive());
  EXPECT_EQ(rt.module<TweenManager>()->activeCount(), 0u);
}

TEST_F(TweenFixture, GenericVectorTweenAndUniformScale) {
  glm::vec3 colour{0};
  Tween::To([&] { return colour; }, [&](const glm::vec3& v) { colour = v; }, glm::vec3(1, 0.5f, 0.25f), 0.2f);
  Tween::Scale(t, 1.5f, 0.2f);
  Seconds(0.2f);
  EXPECT_EQ(colour, glm::vec3(1, 0.5f, 0.25f));
  EXPECT_EQ(t->localScale(), glm::vec3(1.5f));
}

}  // namespace
}  // namespace engine::test
