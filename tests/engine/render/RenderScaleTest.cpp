#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/RenderScaleControl.h"
#include "engine/render/UiDrawSource.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawList.h"

#include "tests/engine/render/RenderWindowTest.h"

namespace engine {
namespace {

// Frame times in runs of 30 (one decision each, the default window) and the scale after each run.
struct ScaleCase {
  const char* name;
  std::vector<float> runs;  // mean frame time of each run of 30 frames, ms
  std::vector<float> scales;
};

TEST(RenderScaleControlTest, FollowsFrameTimeWithHysteresisAndFloor) {
  const std::vector<ScaleCase> cases = {
      {"fast frames keep the full picture", {5, 5, 12, 14}, {1, 1, 1, 1}},
      {"slow frames step down to the floor and stay", {30, 30, 30, 30, 30, 30}, {0.9f, 0.8f, 0.7f, 0.6f, 0.6f, 0.6f}},
      {"after a step down it holds two runs before stepping up", {20, 8, 8, 8}, {0.9f, 0.9f, 0.9f, 1}},
      {"no step up while the larger picture would be over budget",
       {20, 13, 13, 13, 13},
       {0.9f, 0.9f, 0.9f, 0.9f, 0.9f}},
      {"between the thresholds nothing moves", {20, 14, 14, 14, 14, 14}, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}},
      // Up, straight back down: the next try waits four runs instead of two.
      {"a raise undone at once doubles the wait",
       {20, 8, 8, 8, 15, 8, 8, 8, 8, 8},
       {0.9f, 0.9f, 0.9f, 1, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 1}},
  };
  for (const ScaleCase& c : cases) {
    RenderScaleControl control;
    ASSERT_EQ(c.runs.size(), c.scales.size()) << c.name;
    for (size_t r = 0; r < c.runs.size(); ++r) {
      float scale = 0;
      for (int f = 0; f < 30; ++f) scale = control.Add(c.runs[r]);
      EXPECT_FLOAT_EQ(scale, c.scales[r]) << c.name << ", after run " << r;
    }
  }
}

// A window's frames as a pattern: `fast` frames of 9 ms and `slow` of 22 ms (over the 16.7 ms
// budget), repeated window after window; the mean of every pattern here is under the budget.
TEST(RenderScaleControlTest, ASlowTailStepsDownThoughTheMeanFits) {
  const struct {
    const char* name;
    int slowPerWindow, windows;
    float scale;
  } cases[] = {
      {"one slow frame a window is noise: the full picture stays", 1, 12, 1.0f},
      {"two slow frames a window step down to the floor", 2, 6, 0.6f},
      {"a tail of five a window likewise", 5, 6, 0.6f},
  };
  for (const auto& c : cases) {
    RenderScaleControl control;
    float scale = 0;
    for (int w = 0; w < c.windows; ++w)
      for (int f = 0; f < 30; ++f) scale = control.Add(f < c.slowPerWindow ? 22.0f : 9.0f);
    EXPECT_FLOAT_EQ(scale, c.scale) << c.name;
  }
  // Down to 0.9 for a tail, then frames whose mean would allow a raise but that keep one slow
  // frame a window: the picture waits for a window with none.
  RenderScaleControl control;
  for (int f = 0; f < 30; ++f) control.Add(f < 3 ? 22.0f : 9.0f);
  ASSERT_FLOAT_EQ(control.scale(), 0.9f);
  for (int w = 0; w < 8; ++w)
    for (int f = 0; f < 30; ++f) control.Add(f == 0 ? 22.0f : 6.0f);
  EXPECT_FLOAT_EQ(control.scale(), 0.9f) << "one slow frame a window holds the scale";
  for (int f = 0; f < 30; ++f) control.Add(6.0f);
  EXPECT_FLOAT_EQ(control.scale(), 1.0f) << "a window with no slow frame raises it";
}

// The budget is 16.7 ms and the lowering threshold 0.85 of it (14.2 ms); the floor is 0.6.
TEST(RenderScaleControlTest, AMeasuredSceneStartsAtTheLargestScaleThatFits) {
  struct Case {
    const char* name;
    float atOne, atFloor, rest;
    float scale;
  };
  const std::vector<Case> cases = {
      {"a cheap scene keeps the full picture", 6, 3, 2, 1},
      // 2 ms fixed, 16 ms at full size: 4 + 2 + 14 s^2 fits at 0.7 (12.9 ms), not at 0.8 (14.96).
      {"the scene's pixels decide the step", 16, 2 + 14 * 0.36f, 4, 0.7f},
      {"nothing fits: the floor", 40, 30, 8, 0.6f},
      {"a measurement that makes no sense changes nothing", NAN, 3, 2, 1},
  };
  for (const Case& c : cases) {
    RenderScaleControl control;
    EXPECT_FLOAT_EQ(control.StartFrom(c.atOne, c.atFloor, c.rest), c.scale) << c.name;
  }
  // Started low, it holds there as after a lowering (two runs), then follows the frames again.
  RenderScaleControl control;
  ASSERT_FLOAT_EQ(control.StartFrom(40, 30, 8), 0.6f);
  float scale = 0;
  for (int f = 0; f < 60; ++f) scale = control.Add(5);
  EXPECT_FLOAT_EQ(scale, 0.6f);
  for (int f = 0; f < 30; ++f) scale = control.Add(5);
  EXPECT_FLOAT_EQ(scale, 0.7f);
}

TEST(RenderScaleControlTest, OneHitchDoesNotShrinkThePicture) {
  RenderScaleControl control;
  for (int f = 0; f < 300; ++f) EXPECT_EQ(control.Add(f == 100 ? 500.0f : 9.0f), 1.0f) << "frame " << f;
  EXPECT_EQ(control.Add(NAN), 1.0f);
}

// One grey bar with a hard edge, drawn by the interface over whatever the scene shows.
class BarSource final : public EngineModule, public UiDrawSource {
 public:
  void OnPhase(FramePhase, Runtime&) override {}
  const UiDrawList* BuildUiDrawList(int, int) override {
    list.Clear();
    const glm::vec2 lo{20, 100}, hi{250, 110}, centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const glm::vec2 corners[6] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
    for (const glm::vec2& p : corners)
      list.vertices.push_back({p, {0, 0}, {0.5f, 0.5f, 0.5f, 1}, p - centre, {half.x, half.y, 0}, 0});
    list.batches.push_back({.firstVertex = 0, .vertexCount = uint32_t(list.vertices.size())});
    return &list;
  }
  UiDrawList list;
};

const std::string kYard = BoxYardScene("[1.6, 0.5, 0]");

class RenderScaleTest : public RenderWindowTest {
 protected:
  RenderScaleTest() : RenderWindowTest("render scale test") {}
};

TEST_F(RenderScaleTest, SmallerScenePassFillsTheScreenAndTheInterfaceStaysSharp) {
  rt.AddModule(std::make_unique<BarSource>());
  ASSERT_TRUE(rt.world().LoadSceneFromJson("Yard", kYard));
  rt.Frame();
  Capture("scale_full");
  const std::vector<uint8_t> full = pixels;
  window->SetRenderScale(0.5f);
  Capture("scale_half");
  ASSERT_EQ(pixels.size(), full.size());

  // The same picture, only softer: a scene drawn into a corner, or stretched wrong, differs by far more.
  double diff = 0;
  for (size_t i = 0; i < full.size(); ++i) diff += std::abs(int(pixels[i]) - int(full[i]));
  EXPECT_LT(diff / double(full.size()), 6.0) << "mean difference per channel, of 255";
  const glm::vec3 box = Camera::main()->WorldToScreenPoint({1.6f, 0.5f, 0});
  EXPECT_GT(At(int(box.x), int(box.y)).r, At(int(box.x), int(box.y)).g + 0.3f) << "the box is where it was";
  // The interface is drawn at full size after the stretch: its edge is one pixel sharp.
  EXPECT_NEAR(Luma(At(100, 100)), 0.5f, 0.02f);
  EXPECT_NEAR(Luma(At(100, 109)), 0.5f, 0.02f);
  EXPECT_GT(std::abs(Luma(At(100, 110)) - 0.5f), 0.1f) << "below the bar: the scene, not a blend with the bar";
  EXPECT_EQ(window->renderScale(), 0.5f);
}

// A shown window draws its frames straight into its own buffer, a hidden one into the render
// target's picture; both must end up with the same picture, and a capture of a shown window
// reads what goes on screen. The two differ at most by the rounding of a smoothed edge pixel
// into the window's pixel format.
TEST(RenderOutputTest, AShownWindowShowsThePictureAHiddenOneReads) {
  Log::SetEcho(false);
  struct Case {
    float scale;
    std::vector<uint8_t> hidden, shown;
  };
  std::vector<Case> cases = {{1.0f, {}, {}}, {0.5f, {}, {}}};
  constexpr int kW = 270, kH = 480;  // phone-shaped, as the other picture tests
  for (bool shown : {false, true}) {
    Runtime rt({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
    Window* window = nullptr;
    {
      Log::Capture quiet;
      window = CreateWindowModule(
          rt,
          {.width = kW, .height = kH, .title = "output test", .hidden = !shown, .resizable = false, .devPanel = false});
      if (!window) {
        Log::SetEcho(true);
        GTEST_SKIP() << "no display for OpenGL: " << quiet.text();
      }
    }
    if (window->width() != kW || window->height() != kH) {
      Log::SetEcho(true);
      GTEST_SKIP() << "the display gave the window " << window->width() << "x" << window->height();
    }
    window->renderer().SetGroundProbe({});
    rt.AddModule(std::make_unique<BarSource>());
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Yard", kYard));
    rt.Frame();
    for (Case& c : cases) {
      window->SetRenderScale(c.scale);
      ASSERT_TRUE(window->Capture(shown ? c.shown : c.hidden));
    }
  }
  Log::SetEcho(true);
  for (const Case& c : cases) {
    ASSERT_EQ(c.shown.size(), c.hidden.size());
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < c.shown.size(); i += 4) {
      int pixel = 0;
      for (size_t k = 0; k < 3; ++k) pixel = std::max(pixel, std::abs(int(c.shown[i + k]) - int(c.hidden[i + k])));
      worst = std::max(worst, pixel);
      differing += pixel > 0;
    }
    EXPECT_LE(worst, 1) << "scale " << c.scale;
    EXPECT_LT(differing, c.shown.size() / 4 / 100) << "scale " << c.scale << ": pixels off by one";
  }
}

}  // namespace
}  // namespace engine
