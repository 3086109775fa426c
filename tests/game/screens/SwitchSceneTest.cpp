#include <gtest/gtest.h>

#include "engine/core/Time.h"

#include "game/screens/SwitchScene.h"

#include "tests/support/SmallLevelScreensFixture.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {
namespace {

class SwitchSceneTest : public SmallLevelScreensFixture {
 protected:
  void SetUp() override { BootToHome(); }

  engine::CanvasGroup& cover() { return *SwitchScene::ins->canvas; }

  // What the screen looked like in each frame of a switch.
  struct Frame {
    double t;  // game seconds since the switch was asked for
    float alpha;
    bool blocks, interactable, actionDone;
  };
};

TEST_F(SwitchSceneTest, CoverFadesInActionRunsUnderItThenFadesOut) {
  int actions = 0;
  double actionAt = -1;
  float alphaAtAction = -1;
  const double start = rt.time().time;
  SwitchScene::ins->LoadScene([&] {
    ++actions;
    actionAt = rt.time().time - start;
    alphaAtAction = cover().alpha();
  });
  // At once: transparent, taking every press.
  EXPECT_FLOAT_EQ(cover().alpha(), 0);
  EXPECT_TRUE(cover().blocksRaycasts);
  EXPECT_TRUE(cover().interactable);

  std::vector<Frame> frames;
  for (int i = 0; i < 60; ++i) {
    rt.Frame();
    frames.push_back(
        {rt.time().time - start, cover().alpha(), cover().blocksRaycasts, cover().interactable, actions > 0});
    if (frames.back().blocks) {
      EXPECT_FALSE(TapControl("Canvas/PanelHome/BtnStart")) << "t " << frames.back().t;
    }
  }
  ASSERT_EQ(actions, 1);
  // The action comes on the first frame 0.3 s in, with the cover all but opaque.
  EXPECT_GE(actionAt, SwitchScene::kCoveredWait - 1e-6);
  EXPECT_LT(actionAt, SwitchScene::kCoveredWait + 1.0 / 60.0);
  EXPECT_GT(alphaAtAction, 0.9f);
  // 0.1 s later it stops taking presses at once and fades out over 0.3 s.
  for (const Frame& f : frames) {
    if (f.t < actionAt + SwitchScene::kAfterAction - 1e-6) {
      EXPECT_TRUE(f.blocks) << "t " << f.t;
    }
    if (f.t >= actionAt + SwitchScene::kAfterAction + 1.0 / 60.0) {
      EXPECT_FALSE(f.blocks || f.interactable) << "t " << f.t;
    }
    if (f.t > actionAt + SwitchScene::kAfterAction + SwitchScene::kFadeSeconds + 2.0 / 60.0) {
      EXPECT_FLOAT_EQ(f.alpha, 0) << "t " << f.t;
    }
  }
  EXPECT_TRUE(TapControl("Canvas/PanelHome/BtnStart"));
}

TEST_F(SwitchSceneTest, StandsStillAtTimeScaleZeroAndGoesOnWhenTimeRuns) {
  bool done = false;
  engine::Time::setTimeScale(0);
  SwitchScene::ins->LoadScene([&] { done = true; });
  rt.RunFor(5);  // five real seconds, no game time
  EXPECT_FALSE(done);
  EXPECT_FLOAT_EQ(cover().alpha(), 0);
  EXPECT_TRUE(cover().blocksRaycasts);  // taking presses all the while

  engine::Time::setTimeScale(1);
  EXPECT_TRUE(RunUntil([&] { return done; }, 30));
}

}  // namespace
}  // namespace kelvora::test
