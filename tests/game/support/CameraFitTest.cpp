#include <algorithm>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

#include "game/crossings/Bridge.h"
#include "game/maps/ConnectorManager.h"
#include "game/racers/PlayerController.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

// The shipped race in a window of each shape: on a window wider than the portrait phone the
// camera shows every lane's first crossing side to side from the start island, and a racer is
// never drawn much smaller than on that phone.
class CameraFit : public ::testing::TestWithParam<std::pair<int, int>> {};

float RacerPixels(const engine::Camera& camera, const glm::vec3& feet) {
  return camera.WorldToScreenPoint(feet).y - camera.WorldToScreenPoint(feet + glm::vec3(0, 1.6f, 0)).y;
}

TEST_P(CameraFit, ShowsEveryLaneAndRacersNoSmallerThanOnAPhone) {
  const auto [width, height] = GetParam();
  const int oldW = engine::Input::screenWidth(), oldH = engine::Input::screenHeight();
  {
    ShippedGame game;
    engine::Input::SetScreenSize(width, height);
    game.BootToHome(0);
    if (HasFatalFailure()) return;
    game.rt.RunFrames(5);
    engine::GameObject* eye = game.rt.world().Find("CameraRig/MainCamera");
    ASSERT_TRUE(eye);
    const engine::Camera& camera = *eye->GetComponent<engine::Camera>();
    const PlayerController* player = game.rt.world().FindObjectOfType<PlayerController>();
    ASSERT_TRUE(player && ConnectorManager::ins);
    // The portrait phone keeps the view it was made for, the outer lanes at its edges.
    const bool wide = width * 960 > height * 540 * 1.1f;
    float left = float(width), right = 0;
    for (int lane = 0; wide && lane < 4; ++lane) {
      const Bridge* crossing = ConnectorManager::ins->GetConnector(0, lane);
      ASSERT_TRUE(crossing) << "lane " << lane;
      const glm::vec3 p = crossing->transform()->position();
      for (float side : {-1.6f, 1.6f}) {
        const float x = camera.WorldToScreenPoint(p + glm::vec3(side, 0, 0)).x;
        EXPECT_GE(x, 0) << "lane " << lane << " at " << width << "x" << height;
        EXPECT_LE(x, float(width)) << "lane " << lane << " at " << width << "x" << height;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    // The lanes fill the window's width rather than a strip in its middle.
    if (wide) {
      EXPECT_GE((right - left) / float(width), 0.6f) << width << "x" << height;
    }
    // And no smaller than the portrait phone draws it at the window's height (37 px at 960).
    const float tall = RacerPixels(camera, player->transform()->position());
    EXPECT_GE(tall, 0.95f * 37.4f * float(height) / 960.0f) << width << "x" << height;
  }
  engine::Input::SetScreenSize(oldW, oldH);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraFit,
                         ::testing::Values(std::pair{540, 960}, std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{1000, 1000}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace kelvora::test
