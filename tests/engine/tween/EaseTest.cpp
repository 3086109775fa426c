/*
 * Checks Evaluate against tabled values and at both ends of the curves, and checks that the name
 * table is complete. The last two tests take Ease as an unbroken run from Linear to InOutBack, so
 * an ease added after InOutBack needs their bounds moved.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine::test {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Reference values of the classic easing equations (Back with overshoot 1.70158).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},         {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},      {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},   {Ease::InSine, 0.5f, 0.2928932f},      {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::InOutSine, 0.5f, 0.5f},         {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},    {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InOutBack, 0.75f, 1.0996818f},
};

// InOutQuad at 0.25, for example, is 2 * 0.25 * 0.25 = 0.125. The tolerance covers the rounding of
// the tabled decimals.
TEST(TweenEase, MatchesTheReferenceCurves) {
  for (const EaseCase& c : kCases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease) << " at " << c.t;
}

// Compared without tolerance, so even a rounding error left by a sine or Back formula at 0 or 1
// fails.
TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBack); ++e) {
    EXPECT_EQ(Evaluate(Ease(e), 0.0f), 0.0f) << e;
    EXPECT_EQ(Evaluate(Ease(e), 1.0f), 1.0f) << e;
  }
}

TEST(TweenEase, EveryEaseHasAName) { EXPECT_EQ(EnumNames<Ease>::names.size(), size_t(Ease::InOutBack) + 1); }

}  // namespace
}  // namespace engine::test
