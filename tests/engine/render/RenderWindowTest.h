#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// A lit red box on grass under a sky, seen from behind and above: hard silhouettes for the edge
// smoothing, a gradient for a stretch. `boxPosition` is a JSON array.
inline std::string BoxYardScene(const std::string& boxPosition) {
  return R"({"name": "Yard", "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 4, -9], "rotation": [20, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 50}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Sky", "components": [{"type": "Sky", "topColor": [0.25, 0.5, 0.95],
       "horizonColor": [0.75, 0.88, 1.0], "groundColor": [0.6, 0.75, 0.9], "sunGlow": 0}]},
    {"name": "Ground", "scale": [40, 1, 40], "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Grass"}]},
    {"name": "Box", "position": )" +
         boxPosition + R"(, "rotation": [0, 25, 0],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.95, 0.2, 0.2]}]}
  ]})";
}

// A fixture for tests that draw with the real renderer into a hidden phone-shaped window and
// read its pixels back. They need a display (the test run uses xvfb-run) and skip without one.
class RenderWindowTest : public ::testing::Test {
 protected:
  struct Rgb {
    float r, g, b;
  };
  static constexpr int kWidth = 270, kHeight = 480;

  explicit RenderWindowTest(const char* title) : _title(title) {}

  void SetUp() override {
    Log::SetEcho(false);
    Log::Capture quiet;
    window = CreateWindowModule(rt, {.width = kWidth, .height = kHeight, .title = _title, .hidden = true});
    if (!window) GTEST_SKIP() << "no display for OpenGL: " << quiet.text();
    // Blobs sit at their object's base: the test scenes have no colliders.
    window->renderer().SetGroundProbe({});
  }
  void TearDown() override { Log::SetEcho(true); }

  void Capture(const char* name) {
    ASSERT_TRUE(window->Capture(pixels));
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
    // KELVORA_RENDER_TEST_PNG=<folder> keeps the pictures for a look.
    if (const char* dir = std::getenv("KELVORA_RENDER_TEST_PNG"))
      Screenshot::SavePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, pixels);
  }
  // The captured pixel at (x, y) from the top left; a point off the picture reads its nearest edge.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, kWidth - 1);
    y = std::clamp(y, 0, kHeight - 1);
    const uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  Rgb AtWorld(const glm::vec3& world) const {
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    return At(int(s.x), int(s.y));
  }
  static float Luma(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  Window* window = nullptr;
  std::vector<uint8_t> pixels;

 private:
  const char* _title;
};

}  // namespace engine
