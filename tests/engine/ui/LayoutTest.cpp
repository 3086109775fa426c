/*
 * Checks where anchors, pivots, scale and rotation put UI elements on screen, and how a canvas
 * picks its scale factor. A small scene is loaded from JSON, the screen size is set through
 * UiSystem, and each element's measured pixel bounds are compared with hand-computed ones. The
 * scene's offsets count upwards from the anchors, while the measured bounds count down from the
 * top-left corner.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// One element per anchoring style, authored as a screen would be.
constexpr const char* kScreen = R"({"name": "Layout", "objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "BottomButton", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
        "pivot": [0.5, 0], "anchoredPosition": [0, 200], "sizeDelta": [400, 160]}],
     "children": [
       {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [0, 0], "anchoredPosition": [10, 10], "sizeDelta": [50, 50]}]}]},
    {"name": "TopBar", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
        "pivot": [0.5, 1], "anchoredPosition": [0, -50], "sizeDelta": [-100, 200]}]},
    {"name": "Inset", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [-40, -40]}]},
    {"name": "Popped", "scale": [2, 2, 1], "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}]},
    {"name": "Turned", "rotation": [0, 0, 90], "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}]}
  ]}
]})";

struct Bounds {
  float x0, y0, x1, y1;  // screen pixels, top-left origin
};

// One element and its expected bounds on two screens. Both screens have the same canvas height in
// reference units, so the second stretches lengths by 1.25 and narrows the canvas.
struct LayoutCase {
  const char* path;
  Bounds portrait;  // 1080 x 1920: the reference screen, scale 1
  Bounds tall;      // 1080 x 2400 matched on height: scale 1.25, canvas 864 x 1920
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  Runtime rt{{.headless = true}};
  void SetUp() override { ASSERT_TRUE(rt.world().LoadSceneFromJson("Layout", kScreen)); }

  // A missing object is reported here but does not stop the test. The result is then an empty
  // rectangle, as it is when Locate finds no placement, and the comparison that follows fails too.
  Bounds Measure(const char* path) {
    GameObject* go = rt.world().Find(path);
    EXPECT_NE(go, nullptr) << path;
    UiPlacement at;
    if (!go || !UiSystem::Current()->Locate(*go, at)) return {};
    glm::vec2 lo, hi;
    at.ScreenBounds(lo, hi);
    return {lo.x, lo.y, hi.x, hi.y};
  }
};

void ExpectBounds(const Bounds& got, const Bounds& want) {
  EXPECT_NEAR(got.x0, want.x0, 0.01f);
  EXPECT_NEAR(got.y0, want.y0, 0.01f);
  EXPECT_NEAR(got.x1, want.x1, 0.01f);
  EXPECT_NEAR(got.y1, want.y1, 0.01f);
}

}  // namespace

// Both sizes are tried on one loaded scene, with no frame run in between, so the placement must
// follow the new screen size at once.
TEST_P(LayoutTest, AnchorsAndPivotPlaceTheElementOnBothScreens) {
  const LayoutCase& c = GetParam();
  UiSystem::SetScreenSize(1080, 1920);
  {
    SCOPED_TRACE("1080 x 1920");
    ExpectBounds(Measure(c.path), c.portrait);
  }
  UiSystem::SetScreenSize(1080, 2400);
  {
    SCOPED_TRACE("1080 x 2400");
    ExpectBounds(Measure(c.path), c.tall);
  }
}

// The button's lower edge is 200 above the bottom and it is 160 tall, so on the first screen it
// spans y 1920 - 360 = 1560 to 1720. The badge's lower-left corner sits 10 right of and 10 above
// the button's top-right corner (740, 1560), which gives x 750 to 800 and y 1500 to 1550.
INSTANTIATE_TEST_SUITE_P(Elements, LayoutTest,
                         ::testing::Values(
                             // Pinned to the bottom centre, 200 above the edge.
                             LayoutCase{"Canvas/BottomButton", {340, 1560, 740, 1720}, {290, 1950, 790, 2150}},
                             // Pinned outside its parent's top-right corner: follows the parent.
                             LayoutCase{
                                 "Canvas/BottomButton/Badge", {750, 1500, 800, 1550}, {802.5f, 1875, 865, 1937.5f}},
                             // Stretched across the top, 50 in on each side, 50 down, 200 tall.
                             LayoutCase{"Canvas/TopBar", {50, 50, 1030, 250}, {62.5f, 62.5f, 1017.5f, 312.5f}},
                             // Stretched over the whole canvas, 20 in.
                             LayoutCase{"Canvas/Inset", {20, 20, 1060, 1900}, {25, 25, 1055, 2375}},
                             // The Transform's scale grows it about its pivot.
                             LayoutCase{"Canvas/Popped", {440, 860, 640, 1060}, {415, 1075, 665, 1325}},
                             // A quarter turn swaps its width and height on screen.
                             LayoutCase{"Canvas/Turned", {490, 860, 590, 1060}, {477.5f, 1075, 602.5f, 1325}}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the slashes have to go. The last path segment is kept and
                           // must be unique within the list. A path without a slash is kept whole,
                           // since npos + 1 wraps to 0.
                           std::string name = info.param.path;
                           return name.substr(name.rfind('/') + 1);
                         });

// The width ratio is screen width / 1080 and the height ratio is screen height / 1920. For 1080 x
// 2400 they are 1 and 1.25; an even blend of their logarithms gives sqrt(1.25), about 1.118, where
// a plain average would give 1.125.
TEST(CanvasScaleTest, MatchBlendsWidthAndHeightInLogSpace) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 1, 1},
      {{540, 960}, 1, 0.5f},
      {{1080, 2400}, 1, 1.25f},
      {{1080, 2400}, 0, 1},
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
      {{1440, 1920}, 0, 4.0f / 3},  // a wide tablet matched on width
  };
  Runtime rt{{.headless = true}};
  Canvas& canvas = *rt.world().CreateObject("Canvas")->AddComponent<Canvas>();
  for (const Case& c : cases) {
    canvas.matchWidthOrHeight = c.match;
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(canvas.scaleFactor(c.screen), c.scale, 1e-5f);
    const glm::vec2 size = canvas.size(c.screen);
    // The canvas size is in reference units, so multiplying by the scale must give back the screen
    // width: 864 * 1.25 = 1080.
    EXPECT_NEAR(size.x * c.scale, c.screen.x, 1e-3f);
  }
}
