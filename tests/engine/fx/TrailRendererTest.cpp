/*
 * Drives a trail renderer through a headless runtime and checks which points it stores as its
 * object moves along x. The fixture sets a spacing of 0.5 and a lifetime of 1, and Move alternates
 * a translation with a frame, so each test can work out the expected points from step size and
 * frame count.
 */
#include <gtest/gtest.h>

#include "engine/fx/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class TrailRendererTest : public ::testing::Test {
 protected:
  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  TrailRenderer* trail = nullptr;
  void SetUp() override {
    GameObject* go = rt.world().CreateObject("Trail");
    trail = go->AddComponent<TrailRenderer>();
    trail->minVertexDistance = 0.5f;
    trail->time = 1;
  }
  // Moves the object `step` metres along +x each frame.
  void Move(float step, int frames) {
    for (int i = 0; i < frames; ++i) {
      trail->transform()->Translate({step, 0, 0});
      rt.Frame();
    }
  }
};

TEST_F(TrailRendererTest, RecordsAPointEachTimeTheObjectMovedFarEnough) {
  // Steps 0.2 and 0.4 fall short of the 0.5 spacing, so points land at 0.2, 0.8, 1.4 and 2.0.
  Move(0.2f, 10);  // 2 m in steps of 0.2: a point every 0.6 m from the first
  ASSERT_EQ(trail->pointCount(), 4);
  EXPECT_NEAR(trail->GetPoint(0).position.x, 0.2f, 1e-5f);
  for (int i = 1; i < trail->pointCount(); ++i)
    EXPECT_GE(trail->GetPoint(i).position.x - trail->GetPoint(i - 1).position.x, 0.5f - 1e-5f);
}

TEST_F(TrailRendererTest, SwitchedOffItRecordsNothingAndTheRibbonAgesAway) {
  Move(1, 10);
  const int before = trail->pointCount();
  ASSERT_GT(before, 0);
  trail->emitting = false;
  Move(1, 5);
  EXPECT_LE(trail->pointCount(), before);
  EXPECT_LT(trail->GetPoint(trail->pointCount() - 1).position.x, 10.5f);
  Move(1, 70);  // over a second later
  EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(TrailRendererTest, AFullRingDropsTheOldestPoint) {
  trail->time = 100;
  Move(1, TrailRenderer::kMaxPoints + 20);
  ASSERT_EQ(trail->pointCount(), TrailRenderer::kMaxPoints);
  // Points were laid at 1, 2, 3 and so on; dropping the first 20 leaves 21 as the oldest.
  EXPECT_NEAR(trail->GetPoint(0).position.x, 21, 1e-3f);
  EXPECT_NEAR(trail->GetPoint(TrailRenderer::kMaxPoints - 1).position.x, TrailRenderer::kMaxPoints + 20, 1e-3f);
}

}  // namespace
}  // namespace engine
