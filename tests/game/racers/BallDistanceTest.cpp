/*
 * Runs one ball object through a table of scales, one frame each, and checks the local position
 * BallDistance gives it.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/racers/BallDistance.h"

namespace kelvora::test {
namespace {

TEST(BallDistance, PutsABiggerBallFurtherAhead) {
  engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
  engine::GameObject* ball = rt.world().CreateObject("Ball");
  ball->AddComponent<BallDistance>();
  // Up to scale 1 the offset stays 0.35; above, it grows by 1/30 per unit: 4 gives 0.35 + 3/30 =
  // 0.45.
  const std::pair<float, float> cases[] = {{0, 0.35f}, {0.5f, 0.35f}, {1, 0.35f},
                                           {4, 0.45f}, {5.5f, 0.5f},  {10, 0.65f}};
  for (const auto& [scale, ahead] : cases) {
    ball->transform()->setLocalScale(glm::vec3(scale));
    // Moved off the axis each round, so leftovers from the previous case cannot pass.
    ball->transform()->setLocalPosition({1, 2, 3});
    rt.Frame();
    EXPECT_NEAR(ball->transform()->localPosition().z, ahead, 1e-5f) << "scale " << scale;
    EXPECT_EQ(ball->transform()->localPosition().x, 0);
    EXPECT_EQ(ball->transform()->localPosition().y, 0);
  }
}

}  // namespace
}  // namespace kelvora::test
