#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/autoplay/AutoPilot.h"
#include "game/level/GameManager.h"
#include "game/racers/CharacterBase.h"

#include "tests/support/PilotedGameWindow.h"

namespace kelvora::test {
namespace {

// The real game drawn by the real renderer into a hidden window: loading, the home screen, the
// pilot's start, then a few seconds of the race on the real "Main" scene. The picture must be a
// race, not a blank or broken frame: the blue backdrop above, islands below it, the player in
// view. Needs a display (the test run uses xvfb-run) and skips without one.
// KELVORA_RENDER_TEST_PNG=<folder> keeps the picture.
class RacePictureTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  struct Rgb {
    float r, g, b;
  };
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  static float Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

  std::vector<uint8_t> pixels;
};

TEST_F(RacePictureTest, ARaceShowsSkyIslandsAndThePlayer) {
  engine::Runtime rt({.headless = true, .seed = 3, .assetsDir = engine::DefaultAssetsDir()});
  std::string why;
  engine::Window* window =
      StartPilotedGameInWindow(rt, {.width = kWidth, .height = kHeight, .title = "race picture", .hidden = true}, why);
  if (!window) GTEST_SKIP() << why;

  // Loading, the home screen, the pilot's press of start, then three seconds of running.
  double racing = 0;
  for (int frame = 0; frame < 60 * 60 && racing < 3; ++frame) {
    rt.Frame();
    GameManager* gm = GameManager::ins.get();
    if (gm && gm->isGamePlaying && gm->player) racing += rt.time().deltaTime;
  }
  engine::Log::SetEcho(true);
  ASSERT_GE(racing, 3) << "the race never got going";
  ASSERT_TRUE(window->Capture(pixels));
  if (const char* dir = std::getenv("KELVORA_RENDER_TEST_PNG"))
    engine::Screenshot::SavePng(std::string(dir) + "/race.png", kWidth, kHeight, pixels);

  // The backdrop across the top (the camera looks down on the course, so that is sea and sky):
  // bright and blue over most of the band, whatever islands reach into it.
  Rgb sky{0, 0, 0};
  int blue = 0, top = 0;
  for (int y = 0; y < kHeight / 10; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      const Rgb c = At(x, y);
      ++top;
      if (c.b > c.r + 0.1f && c.b > 0.6f) {
        ++blue;
        sky = {sky.r + c.r, sky.g + c.g, sky.b + c.b};
      }
    }
  ASSERT_GT(blue, top / 2) << "a blue backdrop above the course";
  sky = {sky.r / float(blue), sky.g / float(blue), sky.b / float(blue)};

  // The islands fill the middle of the screen with snow: bright, nearly white, not sky.
  int snow = 0, band = 0;
  for (int y = kHeight * 2 / 5; y < kHeight * 3 / 4; y += 2)
    for (int x = 0; x < kWidth; x += 2) {
      const Rgb c = At(x, y);
      ++band;
      const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      snow += luma > 0.75f && c.b - c.r < 0.2f && Distance(c, sky) > 0.1f;
    }
  EXPECT_GT(snow, band / 4) << "snowy islands across the middle";

  // The player is in view, and what is drawn around it is not sky.
  const CharacterBase& player = *GameManager::ins->player;
  const glm::vec3 at =
      engine::Camera::main()->WorldToScreenPoint(player.transform()->position() + glm::vec3(0, 0.6f, 0));
  ASSERT_GT(at.z, 0) << "in front of the camera";
  ASSERT_GT(at.x, 0);
  ASSERT_LT(at.x, kWidth);
  ASSERT_GT(at.y, 0);
  ASSERT_LT(at.y, kHeight);
  int unlikeSky = 0, coloured = 0;
  for (int y = int(at.y) - 6; y <= int(at.y) + 6; ++y)
    for (int x = int(at.x) - 6; x <= int(at.x) + 6; ++x) {
      const Rgb c = At(x, y);
      unlikeSky += Distance(c, sky) > 0.3f;
      // Neither snow nor sea: the racer's coat (a strong colour on white and blue).
      coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f && c.r > c.b;
    }
  EXPECT_GT(unlikeSky, 13 * 13 / 2) << "the player stands on an island, not over the sea";
  EXPECT_GE(coloured, 6) << "and is drawn where it stands, in its red coat";

  // And the frame is a picture, not a flat fill: plenty of different colours.
  std::vector<uint32_t> colours;
  for (int y = 0; y < kHeight; y += 4)
    for (int x = 0; x < kWidth; x += 4) {
      const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
      colours.push_back((uint32_t(p[0] >> 3) << 10) | (uint32_t(p[1] >> 3) << 5) | uint32_t(p[2] >> 3));
    }
  std::sort(colours.begin(), colours.end());
  EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 60);
  EXPECT_GT(window->renderer().stats().instances, 50) << "islands, crossings and racers were drawn";
}

}  // namespace
}  // namespace kelvora::test
