#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/render/UiDrawSource.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawBuilder.h"

#include "tests/engine/render/RenderWindowTest.h"

namespace engine {
namespace {

constexpr int kW = 270, kH = 480;

// Layout space as the UI has it (y up from the bottom edge) onto the screen (y down).
UiPlacement Screen() {
  UiPlacement at;
  at.toScreen = glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::vec3(0, float(kH), 1));
  return at;
}

struct Shape {
  float x, y, w, h;  // layout rectangle, y up
  float radius = 0;
  float alpha = 1;
  std::string picture = {};
};

void Build(UiDrawList& list, const std::vector<Shape>& shapes) {
  UiDrawBuilder builder;
  builder.Begin(list);
  for (const Shape& s : shapes)
    builder.AddRect(Screen(), {{s.x, s.y}, {s.w, s.h}}, s.radius, {0.2f, 0.3f, 0.4f, s.alpha}, s.picture);
  builder.End();
}

TEST(UiCoverTest, SolidSharpRectanglesHideWhatIsUnderThem) {
  struct Case {
    const char* name;
    std::vector<Shape> shapes;
    bool screen;
    uint32_t firstShown;
    int top, bottom;
  };
  const std::vector<Case> cases = {
      {"nothing solid", {{10, 10, 50, 50}}, false, 0, 0, 0},
      {"a full-screen panel hides all before it", {{10, 10, 50, 50}, {0, 0, kW, kH}, {20, 20, 30, 30}}, true, 6, 0, 0},
      {"a bottom banner", {{0, 0, kW, 70}}, false, 0, 0, 70},
      {"two stacked bands and one at the top",
       {{0, 70, kW, 55}, {0, 0, kW, 70}, {0, kH - 40, kW, 40}},
       false,
       0,
       40,
       125},
      {"a band off the edge hides nothing of the edge", {{0, 10, kW, 50}}, false, 0, 0, 0},
      {"not the full width", {{1, 0, kW - 1, 70}}, false, 0, 0, 0},
      {"see-through", {{0, 0, kW, kH, 0, 0.99f}}, false, 0, 0, 0},
      {"rounded corners", {{0, 0, kW, 70, 10}}, false, 0, 0, 0},
      {"a picture may have holes", {{0, 0, kW, kH, 0, 1, "Hint_Hand"}}, false, 0, 0, 0},
      // Edge pixels of a band on a fraction are partly covered: only whole rows count.
      {"a band on a fraction of a pixel", {{0, 0, kW, 70.5f}}, false, 0, 0, 70},
      {"bands meeting over the whole screen", {{0, 0, kW, 300}, {0, 300, kW, kH - 300}}, false, 0, kH, 0},
  };
  for (const Case& c : cases) {
    UiDrawList list;
    Build(list, c.shapes);
    const UiRenderer::Cover cover = UiRenderer::FindCover(list, kW, kH);
    EXPECT_EQ(cover.screen, c.screen) << c.name;
    EXPECT_EQ(cover.firstShown, c.firstShown) << c.name;
    EXPECT_EQ(cover.top, c.top) << c.name;
    EXPECT_EQ(cover.bottom, c.bottom) << c.name;
  }
}

// A list of shapes, drawn by the interface over the scene.
class ShapesSource final : public EngineModule, public UiDrawSource {
 public:
  void OnPhase(FramePhase, Runtime&) override {}
  const UiDrawList* BuildUiDrawList(int, int) override {
    Build(list, shapes);
    return &list;
  }
  std::vector<Shape> shapes;
  UiDrawList list;
};

class UiCoverPictureTest : public RenderWindowTest {
 protected:
  UiCoverPictureTest() : RenderWindowTest("interface cover test") {}
  void SetUp() override {
    RenderWindowTest::SetUp();
    if (!window) return;
    auto owned = std::make_unique<ShapesSource>();
    source = owned.get();
    rt.AddModule(std::move(owned));
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Yard", BoxYardScene("[0.5, 0.5, 2]")));
    rt.Frame();
  }
  ShapesSource* source = nullptr;
};

// The rows a banner hides are not drawn, and every row it leaves is exactly what it would be
// with the whole scene drawn (a banner a hair see-through hides nothing), at full size and
// scaled, where the smoothing and the stretch read rows next to the hidden ones. The rows under
// the banner first hold a frame without the box, whose edge the banner's top crosses: a row
// left undrawn too close to the seen ones would show through at that edge.
TEST_F(UiCoverPictureTest, RowsUnderABannerAreLeftOutAndTheRestIsUnchanged) {
  GameObject* box = rt.world().Find("Box");
  ASSERT_NE(box, nullptr);
  const int banner = kH - int(Camera::main()->WorldToScreenPoint({0.5f, 0.5f, 2}).y);  // up to the box's middle
  ASSERT_GT(banner, 20);
  ASSERT_LT(banner, kH - 20);
  for (float scale : {1.0f, 0.6f}) {
    window->SetRenderScale(scale);
    source->shapes = {{0, 0, kW, float(banner), 0, 0.999f}};
    box->SetActive(true);
    Capture("cover_see_through");
    const std::vector<uint8_t> whole = pixels;
    box->SetActive(false);
    Capture("cover_no_box");
    box->SetActive(true);
    source->shapes = {{0, 0, kW, float(banner)}};
    Capture("cover_banner");
    const size_t shown = size_t(kH - banner) * kW * 4;
    size_t differing = 0;
    for (size_t i = 0; i < shown; ++i) differing += pixels[i] != whole[i];
    EXPECT_EQ(differing, 0u) << "scale " << scale << ": the rows above the banner changed";
    EXPECT_NEAR(At(kW / 2, kH - 10).b, 0.4f, 0.01f) << "the banner itself";
  }
}

TEST_F(UiCoverPictureTest, AFullScreenPanelLeavesTheSceneAndWhatIsUnderItUndrawn) {
  source->shapes = {{20, 20, 60, 60, 0, 0.5f, "Hint_Hand"}, {0, 0, kW, kH}, {100, 100, 40, 40, 8, 1}};
  Capture("cover_panel");
  const RenderStats& stats = window->renderer().stats();
  EXPECT_EQ(stats.sceneDrawCalls(), 0);
  EXPECT_EQ(stats.postDrawCalls, 0);
  EXPECT_NEAR(At(5, 5).b, 0.4f, 0.01f);
  EXPECT_NEAR(At(kW - 1, kH - 1).g, 0.3f, 0.01f);
  // Once the panel goes, the scene is back.
  source->shapes.clear();
  Capture("cover_none");
  EXPECT_GT(window->renderer().stats().sceneDrawCalls(), 0);
}

}  // namespace
}  // namespace engine
