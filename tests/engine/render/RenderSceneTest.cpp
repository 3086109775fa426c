/*
 * Draws small scenes written as JSON into a hidden window, then judges the picture by sampled
 * pixels and the renderer by its counters. The fixture tests share one path: Load puts the scene
 * in the world and runs a frame, Capture fills the shared pixel buffer, and At or AtWorld read
 * from that buffer. A reading therefore belongs to the latest Capture, and a value needed from an
 * earlier picture must be taken before the next one. The preparation test stands outside the
 * fixture because it needs two separate runtimes and compares whole pictures. Colour checks mostly
 * use loose bounds, so shading may shift a little without failing them.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDrawSource.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDrawList.h"

#include "tests/engine/render/RenderWindowTest.h"

namespace engine {
namespace {

// A sunny test yard: sky, a red box right of centre, a blue ball left of centre on a green
// ground, seen from behind and above.
constexpr const char* kYard = R"({"name": "Yard", "objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 4, -9], "rotation": [20, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Sky", "components": [{"type": "Sky", "topColor": [0.25, 0.5, 0.95],
     "horizonColor": [0.75, 0.88, 1.0], "groundColor": [0.6, 0.75, 0.9], "sunGlow": 0}]},
  {"name": "Ground", "scale": [40, 1, 40],
   "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Grass"}]},
  {"name": "Box", "position": [1.6, 0.5, 0], "rotation": [0, 25, 0],
   "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.95, 0.2, 0.2]}]},
  {"name": "Ball", "position": [-1.6, 0.5, 0],
   "components": [{"type": "MeshRenderer", "mesh": "Sphere", "color": [0.2, 0.4, 1.0],
                   "castShadow": true, "shadowSize": 2.4}]}
]})";

class RenderSceneTest : public RenderWindowTest {
 protected:
  RenderSceneTest() : RenderWindowTest("render test") {}

  // A failed ASSERT here returns from Load only, so the calling test carries on, already marked as
  // failed. The frame runs the loaded scene once before a test asks for its camera or captures.
  void Load(const char* json) {
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Yard", json));
    rt.Frame();
  }
};

TEST_F(RenderSceneTest, YardShowsSkyObjectsAndGround) {
  Load(kYard);
  Capture("yard");

  // Sky across the top rows: blue, bright, the same from left to right, and already graded from
  // the pale horizon colour toward the deeper top colour.
  for (int x : {2, kWidth / 2, kWidth - 3}) {
    const Rgb sky = At(x, 3);
    EXPECT_GT(sky.b, sky.r + 0.2f) << "x " << x;
    EXPECT_GT(sky.b, 0.8f) << "x " << x;
    // The scene's horizon red is 0.75 and its top red 0.25, so a value under 0.70 has moved at
    // least a tenth of the way toward the top colour.
    EXPECT_LT(sky.r, 0.75f - 0.05f) << "x " << x << ": the horizon colour alone means no sky was painted";
    EXPECT_NEAR(sky.r, At(kWidth / 2, 3).r, 0.02f);
  }

  // The engine's +x is screen right: the box is right of centre and red, the ball left and blue.
  const glm::vec3 box = Camera::main()->WorldToScreenPoint({1.6f, 0.5f, 0});
  // WorldToScreenPoint gives x and y in pixels from the top left, the same space At reads, and a z
  // that is positive in front of the camera.
  const glm::vec3 ball = Camera::main()->WorldToScreenPoint({-1.6f, 0.5f, 0});
  EXPECT_GT(box.x, kWidth / 2.0f);
  EXPECT_LT(ball.x, kWidth / 2.0f);
  EXPECT_GT(box.z, 0) << "in front of the camera";
  // Box and ball are sampled at their projected centres, well inside the silhouettes, so edge
  // smoothing can't mix in the background. The red check compares channels with each other because
  // lighting scales the 0.95 the scene asks for.
  const Rgb red = At(int(box.x), int(box.y));
  EXPECT_GT(red.r, 0.45f);
  EXPECT_GT(red.r, red.g + 0.25f);
  EXPECT_GT(red.r, red.b + 0.25f);
  const Rgb blue = At(int(ball.x), int(ball.y));
  EXPECT_GT(blue.b, blue.r + 0.25f);
  EXPECT_GT(blue.b, 0.5f) << "lit, not a black face";

  // The ground fills the lower half, green.
  for (int y : {kHeight * 3 / 4, kHeight - 2}) {
    const Rgb ground = At(kWidth / 2, y);
    EXPECT_GT(ground.g, ground.r + 0.1f) << "y " << y;
    EXPECT_GT(ground.g, ground.b + 0.1f) << "y " << y;
  }

  // The ball's blob darkens the ground in front of it: the same pixel with and without it.
  const RenderStats& stats = window->renderer().stats();
  // The three instances are ground, box and ball. The sky and the blob are not counted among them,
  // and only the ball asks for a shadow, hence the single blob.
  EXPECT_EQ(stats.instances, 3);
  EXPECT_EQ(stats.shadowBlobs, 1);
  // The point lies on the ground 0.6 from the ball's centre on the camera's side (the camera is at
  // z -9), so the ball itself doesn't cover it. It must be read now, because the second Capture
  // overwrites the pixels.
  const float shaded = Luma(AtWorld({-1.6f, 0, -0.6f}));
  rt.world().Find("Ball")->GetComponent<MeshRenderer>()->castShadow = false;
  Capture("yard-no-blob");
  // Only castShadow changed between the two pictures, so the drop in brightness can come from
  // nothing but the blob.
  EXPECT_LT(shaded, Luma(AtWorld({-1.6f, 0, -0.6f})) - 0.08f);
  EXPECT_EQ(window->renderer().stats().shadowBlobs, 0);
}

TEST_F(RenderSceneTest, WaterShowsWhatLiesBelowAndLavaGlowsInTheDark) {
  // No light at all: only what glows by itself can be seen.
  Load(R"({"name": "Yard", "objects": [
    {"name": "Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}]},
    {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "intensity": 0,
       "ambient": [0, 0, 0], "groundAmbient": [0, 0, 0]}]},
    {"name": "Sky", "components": [{"type": "Sky", "fog": false, "topColor": [0, 0, 0], "horizonColor": [0, 0, 0]}]},
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Glow", "color": [1, 0, 0]}]},
    {"name": "Pond", "position": [-3, 0.2, 0], "scale": [6, 1, 20],
     "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Water"}]},
    {"name": "Lava", "position": [3, 0.2, 0], "scale": [3, 0.2, 3],
     "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Lava"}]}
  ]})");
  Capture("water-lava");
  // x 0.5 falls in the gap between the pond, 6 wide around -3, and the lava, 3 wide around 3, so
  // this is bare floor.
  const Rgb floor = AtWorld({0.5f, 0, 3});
  EXPECT_GT(floor.r, 0.95f) << "the unlit floor keeps its colour";
  // The two bounds work as a pair: red near 1 would mean the water was not drawn over the floor,
  // red near 0 that it hid the floor completely.
  const Rgb pond = AtWorld({-3, 0.2f, 3});
  EXPECT_GT(pond.r, 0.1f) << "the red floor shows through the (unlit, so dark) water";
  EXPECT_LT(pond.r, 0.5f) << "but mostly covered by it";
  // The lava cube is centred at y 0.2 and 0.2 high, so y 0.3 is its top face, the one the camera
  // sees from straight above.
  const Rgb lava = AtWorld({3, 0.3f, 0});
  EXPECT_GT(lava.r, 0.4f) << "lava glows without light";
  EXPECT_GT(lava.r, lava.b + 0.3f);
  // Floor and lava use the same Cube mesh but different materials, so they can't share a call.
  EXPECT_EQ(window->renderer().stats().sceneDrawCalls(), 3) << "floor, lava, water: no sky behind a solid colour";
}

TEST_F(RenderSceneTest, ManyObjectsOfOneKindShareOneDrawCall) {
  std::string json = R"({"name": "Yard", "objects": [
    {"name": "Camera", "position": [0, 12, -30], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]})";
  // Lays the crates out in 10 rows of 12: i = 0 lands at x -6, z 0 and i = 119 at x 5, z 9. Each
  // entry starts with its own comma, since the camera already opened the list. Dividing by 5.0
  // rather than 5 keeps the five tints apart (0, 0.2, 0.4, 0.6, 0.8); whole-number division would
  // make them all 0.
  for (int i = 0; i < 120; ++i)
    json += R"(, {"name": "Crate", "position": [)" + std::to_string(i % 12 - 6) + ", 0, " + std::to_string(i / 12) +
            R"(], "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": "Wood",
                "color": [1, )" +
            std::to_string((i % 5) / 5.0) + R"(, 1]}]})";
  json += "]}";
  Load(json.c_str());
  Capture("crates");
  const RenderStats& stats = window->renderer().stats();
  EXPECT_EQ(stats.instances, 120);
  // The scene has no Sky object, yet a sky is drawn and counted, because this camera doesn't ask
  // for a solid colour. A renderer that split its batches by tint would need five calls for the
  // crates.
  EXPECT_EQ(stats.sceneDrawCalls(), 2) << "the sky and one instanced call, whatever the tints";
}

TEST_F(RenderSceneTest, UnknownMeshIsNamedAndDrawnAsACube) {
  // Must exist before Load, so that messages are caught whether they come from loading, from the
  // first frame or from drawing.
  Log::Capture log;
  Load(R"({"name": "Yard", "objects": [
    {"name": "Camera", "position": [0, 0, -4], "components": [{"type": "Camera", "clearFlags": "SolidColor",
       "backgroundColor": [0, 0, 0]}]},
    {"name": "Mystery", "components": [{"type": "MeshRenderer", "mesh": "Teapot", "material": "NoSuchPaint"}]}
  ]})");
  Capture("unknown");
  EXPECT_TRUE(log.contains("unknown mesh 'Teapot'")) << log.text();
  EXPECT_TRUE(log.contains("Mystery")) << log.text();
  EXPECT_TRUE(log.contains("material 'NoSuchPaint' not found")) << log.text();
  // The camera looks along +z at an object left at the origin, so the cube covers the centre
  // pixel. The scene has no light of its own, and the cube must still come out brighter than 0.3.
  EXPECT_GT(Luma(At(kWidth / 2, kHeight / 2)), 0.3f) << "a default cube fills the middle";
  EXPECT_LT(Luma(At(2, 2)), 0.01f) << "around it, the camera's solid black";
}

// What the loading screen prepares (every material file read, every shape built and uploaded
// ahead) changes nothing drawn: a renderer that prepared all of it draws a yard of many shapes
// and materials pixel for pixel as one that builds each on first use.
TEST(RenderPreparation, PreparedShapesAndMaterialsDrawTheSamePicture) {
  constexpr const char* kShapes = R"({"name": "Shapes", "objects": [
    {"name": "Camera", "position": [0, 3, -7], "rotation": [18, 0, 0], "components": [{"type": "Camera"}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "scale": [30, 1, 30], "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Snow"}]},
    {"name": "Ring", "position": [-2, 0.6, 0], "components": [{"type": "MeshRenderer", "mesh": "Torus", "material": "Glow"}]},
    {"name": "Tree", "position": [-0.7, 0.6, 0.5], "components": [{"type": "MeshRenderer", "mesh": "ConeFlat", "material": "Pine"}]},
    {"name": "Post", "position": [0.6, 0.6, 0], "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "material": "Wood"}]},
    {"name": "Block", "position": [1.9, 0.5, 0.4], "components": [{"type": "MeshRenderer", "mesh": "RoundedCube", "material": "Ice"}]},
    {"name": "Racer", "position": [0, 0.5, -1.5], "components": [{"type": "MeshRenderer", "mesh": "Capsule", "material": "Lane_Red"}]}
  ]})";
  constexpr int kWidth = 270, kHeight = 480;
  // Builds a fresh Runtime and window on each call, so the second picture can't profit from shapes
  // or materials the first one built. Returns false when no window could be made or the capture
  // failed.
  const auto draw = [&](bool prepareFirst, std::vector<uint8_t>& pixels) {
    Runtime rt({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
    Window* window = nullptr;
    {
      Log::Capture quiet;
      window = CreateWindowModule(rt, {.width = kWidth, .height = kHeight, .title = "preparation", .hidden = true});
      if (!window) return false;
    }
    window->renderer().SetGroundProbe({});
    // Preparation advances with the frames, here while the world is still empty. The limit of 200
    // turns a preparation that never finishes into a failed check below instead of an endless
    // loop.
    for (int frame = 0; prepareFirst && !window->renderer().prepared() && frame < 200; ++frame) rt.Frame();
    // Checks both runs: the first must really be unprepared, or the comparison would set two
    // prepared renderers against each other.
    EXPECT_EQ(window->renderer().prepared(), prepareFirst);
    // The scene is loaded only after the preparation. The prepared run has more frames behind it
    // by then, so the picture must not depend on how many have passed.
    EXPECT_TRUE(rt.world().LoadSceneFromJson("Shapes", kShapes));
    rt.Frame();
    return window->Capture(pixels);
  };
  Log::SetEcho(false);
  std::vector<uint8_t> onFirstUse, prepared;
  // No window on the first try means no display, so the test is skipped. Once one run has drawn, a
  // failure of the second is a real failure, hence the ASSERT there.
  if (!draw(false, onFirstUse)) {
    Log::SetEcho(true);
    GTEST_SKIP() << "no display for OpenGL";
  }
  ASSERT_TRUE(draw(true, prepared));
  Log::SetEcho(true);
  ASSERT_EQ(prepared.size(), onFirstUse.size());
  // No tolerance: all 270 * 480 * 4 = 518,400 bytes must match.
  EXPECT_TRUE(prepared == onFirstUse);
}

TEST_F(RenderSceneTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  Load(R"({"name": "Yard", "objects": [
    {"name": "Back", "components": [{"type": "Camera", "depth": 0, "clearFlags": "SolidColor",
       "backgroundColor": [1, 0, 0]}]},
    {"name": "Inset", "components": [{"type": "Camera", "depth": 1, "clearFlags": "SolidColor",
       "backgroundColor": [0, 0, 1], "viewport": [0, 0, 1, 0.5]}]}
  ]})");
  Capture("viewports");
  // Row 120 would turn blue if the second camera cleared beyond its viewport, and row 360 red if
  // the first camera drew last, since its clear covers the full window.
  EXPECT_GT(At(kWidth / 2, kHeight / 4).r, 0.9f) << "upper half: the first camera";
  EXPECT_GT(At(kWidth / 2, kHeight * 3 / 4).b, 0.9f) << "lower half (viewport y from the bottom): the second";
}

// A stand-in for the interface module: one white rounded card and one sharp grey bar.
class CardSource final : public EngineModule, public UiDrawSource {
 public:
  void OnPhase(FramePhase, Runtime&) override {}
  // Rebuilds the list on each call; without Clear the vertices and batches would pile up frame
  // after frame. The returned pointer refers to the member, so the module keeps ownership.
  const UiDrawList* BuildUiDrawList(int, int) override {
    list.Clear();
    AddRect({20, 20}, {120, 80}, 20, {1, 1, 1, 1});
    AddRect({20, 100}, {250, 110}, 0, {0.5f, 0.5f, 0.5f, 1});
    // Comes after both rectangles because the count is taken from the list: 2 rectangles of 6
    // vertices give one batch of 12.
    list.batches.push_back({.firstVertex = 0, .vertexCount = uint32_t(list.vertices.size())});
    return &list;
  }
  // Makes two triangles that share the diagonal from lo to hi. Every vertex also carries its
  // offset from the centre, plus the half size and radius: the card has centre (70, 50) and half
  // size (50, 30), so its lo corner gets (-50, -30). Interpolated over the triangles, that is
  // enough to find a pixel's distance from the rounded edge.
  void AddRect(glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color) {
    const glm::vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const glm::vec2 corners[6] = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
    for (const glm::vec2& p : corners)
      list.vertices.push_back({p, {0, 0}, color, p - centre, {half.x, half.y, radius}, 0});
  }
  UiDrawList list;
};

TEST_F(RenderSceneTest, InterfaceDrawsRoundedShapesOverTheView) {
  rt.AddModule(std::make_unique<CardSource>());
  Load(R"({"name": "Yard", "objects": [
    {"name": "Camera", "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0]}]}
  ]})");
  Capture("ui");
  EXPECT_GT(Luma(At(70, 50)), 0.98f) << "inside the card";
  EXPECT_GT(Luma(At(70, 21)), 0.9f) << "along its straight top edge";
  // The corner's arc has its centre at (40, 40) and radius 20. The middle of this pixel, (21.5,
  // 21.5), is about 26 away, clearly outside.
  EXPECT_LT(Luma(At(21, 21)), 0.05f) << "its corner is cut round";
  int partial = 0;  // pixels of the corner's square that the arc cuts through
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 40; ++x) {
      const float l = Luma(At(x, y));
      // Adds 1 for a pixel that is neither black nor white. A hard-edged corner would leave the
      // count at 0.
      partial += l > 0.05f && l < 0.95f;
    }
  EXPECT_GE(partial, 15) << "the rounded edge is antialiased, neither in nor out";
  EXPECT_NEAR(Luma(At(21, 101)), 0.5f, 0.03f) << "a radius of 0 keeps the corner square";
  EXPECT_GE(window->renderer().stats().uiDrawCalls, 1);
}

}  // namespace
}  // namespace engine
