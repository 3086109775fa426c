/*
 * Draws small JSON scenes into a hidden window and judges each effect by the pixels and by the
 * renderer's counters. A test calls Load to put its own objects into the shared field and run one
 * frame, then moves, toggles or replays them, and calls Capture before it reads pixels, which come
 * from the last picture taken. World points go through the main camera to find their pixels, so a
 * check names a place in the scene and not on the screen. The last two tests walk the shipped
 * template folders instead of naming templates, so a newly added file is checked too.
 */
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "engine/fx/ParticleSimulator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Billboard.h"
#include "engine/scene/World.h"
#include "engine/text/TextMesh.h"

#include "tests/engine/render/RenderWindowTest.h"

namespace engine {
namespace {

// The effect passes drawn by the real renderer into a hidden window: trails, particles, labels
// and billboards.

// A flat snow field under a plain grey sky, seen from behind and above like a race.
constexpr const char* kField = R"({"name": "Field", "objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 5, -8], "rotation": [30, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor",
                   "backgroundColor": [0.3, 0.3, 0.3]}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Sky", "components": [{"type": "Sky", "fog": false}]},
  {"name": "Snow", "scale": [40, 1, 40],
   "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Snow"}]}
  OBJECTS
]})";

class EffectPassesTest : public RenderWindowTest {
 protected:
  EffectPassesTest() : RenderWindowTest("fx test") {}

  // The field with more objects (JSON array entries, each starting with a comma).
  void Load(const std::string& objects) {
    // The search is case-sensitive, so it finds the OBJECTS marker and not the "objects" key
    // before it; 7 is the marker's length. The marker follows the Snow entry without a comma, so
    // an empty string also leaves a valid array.
    std::string json = kField;
    json.replace(json.find("OBJECTS"), 7, objects);
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Field", json));
    // One frame runs here, so whatever starts with the scene has already happened when the test
    // goes on.
    rt.Frame();
  }
  // Pixels of the square of half size `r` around a world point that pass a test.
  template <class Test>
  int CountAround(const glm::vec3& world, int r, Test test) const {
    // The point is cut to whole pixels and the square is 2r + 1 wide: r = 6 looks at 13 x 13 = 169
    // pixels, r = 12 at 625. A test that returns bool adds 0 or 1 for each.
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    int n = 0;
    for (int y = int(s.y) - r; y <= int(s.y) + r; ++y)
      for (int x = int(s.x) - r; x <= int(s.x) + r; ++x) n += test(At(x, y));
    return n;
  }
  // The counters belong to the renderer and change with the next picture, so a test that compares
  // two pictures keeps the first count in a local.
  const RenderStats& stats() const { return window->renderer().stats(); }
  // Runs frames while moving an object in a straight line, `step` metres a frame.
  void Drive(const char* name, glm::vec3 step, int frames) {
    // The object must be in the scene, since the result of Find is used at once. It moves before
    // each frame, so every frame sees it one step further on: 60 steps of 0.1 make 6 m.
    Transform* t = rt.world().Find(name)->transform();
    for (int i = 0; i < frames; ++i) {
      t->setPosition(t->position() + step);
      rt.Frame();
    }
  }
};

TEST_F(EffectPassesTest, TrailPressesADarkerFurrowThatFadesTowardItsTail) {
  Load(R"(, {"name": "Ball", "position": [0, 0, -3], "components": [{"type": "TrailRenderer",
             "time": 1.2, "width": 1.0, "minVertexDistance": 0.1, "material": "Snow_Shadow"}]})");
  Drive("Ball", {0, 0, 0.1f}, 60);  // 6 m in 1 s: the ribbon spans z -3 .. 3
  Capture("trail");
  EXPECT_EQ(stats().trails, 1);

  // The snow is sampled at x = 3, well clear of a ribbon 1 m wide around x = 0. At 60 frames a
  // second the ball passed z = 2.5 about 0.08 s ago and z = -2.6 about 0.93 s ago, so with a time
  // of 1.2 s the tail sample is old but not yet gone.
  const Rgb snow = AtWorld({3, 0, 1});
  const Rgb head = AtWorld({0, 0, 2.5f});
  const Rgb tail = AtWorld({0, 0, -2.6f});
  EXPECT_LT(Luma(head), Luma(snow) - 0.04f) << "the furrow is darker than the snow beside it";
  EXPECT_GT(head.b - head.r, snow.b - snow.r + 0.03f) << "and bluer, like snow in shade";
  EXPECT_GT(Luma(tail), Luma(head) + 0.02f) << "its old end has faded toward the snow";

  // Switched off, the ribbon shrinks away behind the ball instead of vanishing at once.
  rt.world().Find("Ball")->GetComponent<TrailRenderer>()->emitting = false;
  // Half a second more makes the ribbon at z = 2.5 about 0.58 s old, still under its 1.2 s.
  rt.RunFrames(30);
  Capture("trail-shrinking");
  EXPECT_EQ(stats().trails, 1) << "half a second later the newer half is still there";
  EXPECT_LT(Luma(AtWorld({0, 0, 2.5f})), Luma(snow) - 0.02f);
  // Now 1.5 s have passed since the ball stopped, longer than the trail's time, so even the newest
  // piece has run out.
  rt.RunFrames(60);
  Capture("trail-gone");
  EXPECT_EQ(stats().trails, 0);
  EXPECT_NEAR(Luma(AtWorld({0, 0, 2.5f})), Luma(snow), 0.01f);
}

TEST_F(EffectPassesTest, EveryTrailIsDrawnInOneCall) {
  std::string balls;
  // The balls stand at x = -2.25, -0.75, 0.75 and 2.25, further apart than the 0.6 m ribbons are
  // wide. They have no mesh, so only their trails can add draw calls.
  for (int i = 0; i < 4; ++i)
    balls += R"(, {"name": "Ball)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i * 1.5 - 2.25) +
             R"(, 0, -3], "components": [{"type": "TrailRenderer", "width": 0.6}]})";
  Load(balls);
  Capture("no-trails");
  // Nothing has moved yet, so this is the count of the bare field, against which the four trails
  // may add exactly one.
  const int without = stats().sceneDrawCalls();
  for (int i = 0; i < 20; ++i) {
    // All four balls move before the one frame, so their trails grow side by side; Drive would run
    // its frames for one ball at a time.
    for (int b = 0; b < 4; ++b) {
      Transform* t = rt.world().Find("Ball" + std::to_string(b))->transform();
      t->setPosition(t->position() + glm::vec3(0, 0, 0.15f));
    }
    rt.Frame();
  }
  Capture("four-trails");
  EXPECT_EQ(stats().trails, 4);
  EXPECT_EQ(stats().sceneDrawCalls(), without + 1);
}

TEST_F(EffectPassesTest, ParticlesBurstWhereTheirEffectWasPlacedAndShareADrawPerMaterial) {
  // Two red bursts and one blue, spawned at the origin and moved away in the frame they start,
  // as a pool spawns an effect and then places it.
  Load(R"(, {"name": "RedA", "components": [{"type": "ParticleSystem", "burstCount": 40, "sprite": "Ball",
             "radius": 0.5, "startSpeed": [0, 0], "startSize": [0.35, 0.35], "lifetime": [5, 5],
             "material": "Glow", "startColor": [1, 0.1, 0.1], "startColor2": [1, 0.1, 0.1],
             "colorOverLife2": [1, 0.1, 0.1, 1]}]},
           {"name": "RedB", "components": [{"type": "ParticleSystem", "burstCount": 40, "sprite": "Ball",
             "radius": 0.5, "startSpeed": [0, 0], "startSize": [0.35, 0.35], "lifetime": [5, 5],
             "material": "Glow", "startColor": [1, 0.1, 0.1], "startColor2": [1, 0.1, 0.1]}]},
           {"name": "Blue", "components": [{"type": "ParticleSystem", "burstCount": 40, "sprite": "Soft",
             "radius": 0.5, "startSpeed": [0, 0], "startSize": [0.5, 0.5], "lifetime": [5, 5],
             "material": "Snow", "startColor": [0.2, 0.3, 1], "startColor2": [0.2, 0.3, 1]}]})");
  // The scene's first frame already ran the bursts at the origin; replay them placed.
  const glm::vec3 red{-2, 1, 1}, redB{-2, 1, 3}, blue{2, 1, 1};
  for (auto [name, at] : {std::pair{"RedA", red}, {"RedB", redB}, {"Blue", blue}}) {
    GameObject* go = rt.world().Find(name);
    // The order matters: Clear drops the particles of the first frame, the toggle starts the
    // effect again, and the move comes last but before the frame. That way the burst has to use
    // the new position and not the one held when the effect was enabled.
    go->GetComponent<ParticleSystem>()->Clear();
    go->SetActive(false);
    go->SetActive(true);  // plays on enable, bursts at the next step
    go->transform()->setPosition(at);
  }
  rt.Frame();
  Capture("particles");
  // Three bursts of 40. A lifetime of 5 s keeps them all alive, and a start speed of 0 keeps them
  // near where they burst.
  EXPECT_EQ(stats().particles, 120);
  const int withParticles = stats().sceneDrawCalls();
  const int reds = CountAround(red, 12, [](Rgb c) { return c.r > 0.8f && c.g < 0.4f; });
  const int blues = CountAround(blue, 12, [](Rgb c) { return c.b > c.r + 0.25f; });
  EXPECT_GT(reds, 60) << "red balls around where the effect was put";
  EXPECT_GT(blues, 60) << "blue puffs around the other";
  EXPECT_EQ(CountAround({0, 1, 1}, 4, [](Rgb c) { return c.r > 0.8f && c.g < 0.4f; }), 0)
      << "nothing left where the effects were first spawned";

  // Clearing the particles and drawing again leaves everything else in the scene as it was, so the
  // drop in draw calls is the cost of the particles alone. Three systems but two materials give 2.
  for (const char* name : {"RedA", "RedB", "Blue"}) rt.world().Find(name)->GetComponent<ParticleSystem>()->Clear();
  rt.Frame();
  Capture("particles-cleared");
  EXPECT_EQ(stats().particles, 0);
  EXPECT_EQ(withParticles - stats().sceneDrawCalls(), 2) << "one draw for the Glow particles, one for the Snow";
}

TEST_F(EffectPassesTest, AdditiveParticlesAddTheirLightCoveringOnesHideWhatIsBehind) {
  // Night: a black backdrop, and at one spot a red and a green glow; beside it the same two as
  // covering puffs.
  auto puff = [](const char* name, float x, const char* color, bool additive) {
    // One particle that stands still, with the same colour in both start colours, so the two puffs
    // at one spot differ in nothing but red or green. The colour is pasted in as JSON text and
    // must be a complete array.
    return std::string(R"(, {"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 6, 6], "components": [{"type": "ParticleSystem", "burstCount": 1, "startSpeed": [0, 0],
             "startSize": [1.5, 1.5], "lifetime": [9, 9], "material": "Glow", "sprite": "Soft",
             "startColor": )" +
           color + R"(, "startColor2": )" + color + R"(, "colorOverLife2": [1, 1, 1, 1],
             "additive": )" +
           (additive ? "true" : "false") + "}]}";
  };
  Load(puff("RedGlow", -1.2f, "[1, 0, 0]", true) + puff("GreenGlow", -1.2f, "[0, 1, 0]", true) +
       puff("RedPuff", 1.2f, "[1, 0, 0]", false) + puff("GreenPuff", 1.2f, "[0, 1, 0]", false));
  GameObject* camera = rt.world().Find("Camera");
  // The camera is levelled at the puffs' own height of 6 m and looks along +z, so they stand
  // straight ahead at 1.2 m to either side, against the black background.
  camera->transform()->setLocalEulerAngles({0, 0, 0});
  camera->transform()->setPosition({0, 6, 0});
  camera->GetComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  rt.Frame();
  Capture("additive");
  const Rgb glow = AtWorld({-1.2f, 6, 6}), cover = AtWorld({1.2f, 6, 6});
  EXPECT_GT(glow.r, 0.6f) << "red and green light add up to yellow";
  EXPECT_GT(glow.g, 0.6f);
  // Which covering puff lies in front is left open: the smaller of red and green must be low and
  // the larger high, so either order passes. Added light would make both high.
  EXPECT_LT(std::min(cover.r, cover.g), 0.35f) << "one covering puff hides most of the other";
  EXPECT_GT(std::max(cover.r, cover.g), 0.6f);
}

TEST_F(EffectPassesTest, NamesReadAsWhiteLettersWithADarkOutline) {
  Load(R"(, {"name": "Name", "position": [0, 1.5, 0], "components": [{"type": "TextMesh", "text": "MMMM",
             "size": 0.8, "color": [1, 1, 1], "outlineColor": [0.1, 0.1, 0.3], "outlineWidth": 0.12}]})");
  Capture("label");
  EXPECT_EQ(stats().labels, 1);
  const int white = CountAround({0, 1.5f, 0}, 30, [](Rgb c) { return Luma(c) > 0.97f; });
  // Asking for more blue than red fits the outline colour, 0.3 against 0.1, and leaves out plain
  // dark grey.
  const int dark = CountAround({0, 1.5f, 0}, 30, [](Rgb c) { return Luma(c) < 0.3f && c.b > c.r; });
  EXPECT_GT(white, 150) << "the letters";
  EXPECT_GT(dark, 150) << "their outline, darker than snow and sky";
  // Centred on its object: as much ink left of it as right of it.
  const glm::vec3 centre = Camera::main()->WorldToScreenPoint({0, 1.5f, 0});
  // Four equal, symmetric letters should put the same ink on both sides. The allowed difference is
  // a fifth of the total: of 200 white pixels, 80 against 120 still passes.
  int left = 0, right = 0;
  for (int y = int(centre.y) - 20; y <= int(centre.y) + 20; ++y)
    for (int x = int(centre.x) - 80; x <= int(centre.x) + 80; ++x)
      if (Luma(At(x, y)) > 0.97f) (x < centre.x ? left : right)++;
  EXPECT_NEAR(left, right, (left + right) / 5);
}

TEST_F(EffectPassesTest, BillboardsFaceTheCameraAndOnlyOnTopOnesShowThroughWalls) {
  // The camera at height 5, z -8 looks at the billboards at z 2, so a line of sight crosses the
  // wall's plane z 0 after 0.8 of its way. Toward height 1 it passes at 1.8, under the wall's top
  // of 2, and is blocked; toward height 3 it passes at 3.4 and is free.
  Load(R"(, {"name": "Wall", "position": [0, 1, 0], "scale": [8, 2, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.1, 0.6, 0.1]}]},
           {"name": "Hidden", "position": [-1.5, 1, 2], "rotation": [0, 70, 0],
             "components": [{"type": "Billboard", "size": 0.8, "color": [1, 0, 1]}]},
           {"name": "OnTop", "position": [1.5, 1, 2], "rotation": [0, 70, 0],
             "components": [{"type": "Billboard", "size": 0.8, "color": [1, 0, 1], "alwaysOnTop": true}]},
           {"name": "Open", "position": [0, 3, 2],
             "components": [{"type": "Billboard", "size": 0.8, "color": [1, 0, 1]}]})");
  Capture("billboards");
  auto magenta = [](Rgb c) { return c.r > 0.9f && c.b > 0.9f && c.g < 0.1f; };
  EXPECT_EQ(CountAround({-1.5f, 1, 2}, 6, magenta), 0) << "behind the wall";
  // 169 is every pixel of the square. A billboard that kept its object's yaw of 70 degrees would
  // show only about a third of its width.
  EXPECT_EQ(CountAround({1.5f, 1, 2}, 6, magenta), 169) << "on top of it; turned to face us whatever its object's yaw";
  EXPECT_EQ(CountAround({0, 3, 2}, 6, magenta), 169) << "in plain view";

  // Its size follows its object's scale: scaled to nothing, it is gone.
  rt.world().Find("Open")->transform()->setLocalScale(glm::vec3(0));
  // No frame runs in between, because Capture draws the world as it stands.
  Capture("billboard-closed");
  EXPECT_EQ(CountAround({0, 3, 2}, 6, magenta), 0);
}

TEST_F(EffectPassesTest, EveryEffectTemplateLoadsCleanlyAndShows) {
  Load("");
  const std::filesystem::path folder = std::filesystem::path(DefaultAssetsDir()) / "templates" / "fx";
  int effects = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = "fx/" + entry.path().stem().string();
    SCOPED_TRACE(name);
    // A new capture for each file, opened before the template loads, keeps one file's messages
    // from failing the next.
    Log::Capture log;
    const Template* t = rt.world().LoadTemplate(name);
    ASSERT_NE(t, nullptr);
    GameObject* fx = rt.world().Instantiate(*t, {0, 0.5f, 1}, glm::quat(1, 0, 0, 0));
    fx->transform()->setLocalScale(glm::vec3(3));  // as the game spawns them around big balls
    rt.RunFor(0.15);
    EXPECT_EQ(log.text(), "") << "every field of the template reads";
    Capture(entry.path().stem().string().c_str());
    EXPECT_GT(stats().particles, 0);
    // The effect must be gone before the next one is measured, or its particles would be counted
    // for that one too.
    rt.world().DestroyImmediate(fx);
    ++effects;
  }
  // The folder decides how often the loop runs, so this minimum keeps an empty folder from
  // passing.
  EXPECT_GE(effects, 5);
}

TEST_F(EffectPassesTest, EveryEmoteShowsItsPictureOverTheScene) {
  // This wall reaches up to 3 m. The line of sight to the top sample point, height 2.1 at z 2,
  // crosses it at 2.68, so an emote can only be seen if it is drawn over the wall.
  Load(R"(, {"name": "Wall", "position": [0, 1.5, 0], "scale": [8, 3, 0.2],
             "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.1, 0.6, 0.1]}]})");
  const std::filesystem::path folder = std::filesystem::path(DefaultAssetsDir()) / "templates" / "emotes";
  int emotes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    Log::Capture log;
    const Template* t = rt.world().LoadTemplate("emotes/" + name);
    ASSERT_NE(t, nullptr);
    GameObject* emote = rt.world().Instantiate(*t, {0, 1.2f, 2}, glm::quat(1, 0, 0, 0));  // behind the wall
    rt.Frame();
    // The picture is drawn before the log is read, so a message that comes from the drawing itself
    // also fails the check.
    ASSERT_TRUE(window->Capture(pixels));
    EXPECT_EQ(log.text(), "") << "its picture is there";
    Capture(name.c_str());
    // The face in the middle of the bubble: a strong warm or cool colour, not the wall's green.
    const glm::vec3 anchor = Camera::main()->WorldToScreenPoint({0, 1.2f, 2});
    const glm::vec3 top = Camera::main()->WorldToScreenPoint({0, 2.1f, 2});
    // Screen y grows downward, so anchor.y - top.y is the height in pixels of 0.9 m above the
    // anchor. The sample lies halfway up and a quarter of that height to the right: anchor (135,
    // 300) and top (135, 260) give (145, 280).
    const Rgb face = At(int(anchor.x + (anchor.y - top.y) * 0.25f), int((anchor.y + top.y) / 2));
    // The wall's own colour gives 0.1 - 0.3 = -0.2 and fails, while a yellow of (1, 0.8, 0.1)
    // gives 0.6 and passes.
    EXPECT_GT(std::max(face.r, face.b) - face.g * 0.5f, 0.35f) << face.r << " " << face.g << " " << face.b;
    rt.world().DestroyImmediate(emote);
    ++emotes;
  }
  EXPECT_GE(emotes, 6);
}

}  // namespace
}  // namespace engine
