#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sky.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "game/level/GameManager.h"
#include "game/maps/IsLandManager.h"
#include "game/maps/MapManager.h"
#include "game/support/CameraAuto.h"
#include "game/support/LookAtCamera.h"
#include "game/support/ObjectFollower.h"
#include "game/support/SkyTerrain.h"
#include "game/support/TemplateRegister.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

class SceneSupport : public ::testing::Test {
 protected:
  // No window is opened, and the fixed seed makes the random picks repeat from one test run to the
  // next.
  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  engine::World& world() { return rt.world(); }
  // Takes one or more JSON objects separated by commas and wraps them as the object list of a
  // scene named Main.
  void Load(const std::string& objects) {
    ASSERT_TRUE(world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [)" + objects + "]}"));
  }
};

// The gameplay camera keeps its width on screens narrower than 1 : 2 by drawing into a band.
TEST_F(SceneSupport, CameraFitsNarrowScreensWithABand) {
  struct Case {
    int width, height;
    glm::vec4 viewport;
  };
  // The viewport is x, y, width, height as shares of the screen. 1080 x 2400 has a ratio of 0.45;
  // 0.45 / 0.5 gives a height of 0.9, and the remaining 0.1 is split into 0.05 below and above.
  // The other two have 0.5625, above 0.5, and use the full screen.
  const Case cases[] = {{1080, 2400, {0, 0.05f, 1, 0.9f}}, {1080, 1920, {0, 0, 1, 1}}, {540, 960, {0, 0, 1, 1}}};
  const int oldW = engine::Input::screenWidth(), oldH = engine::Input::screenHeight();
  for (const Case& c : cases) {
    // The size must be set before loading, since no frame runs between the load and the checks.
    engine::Input::SetScreenSize(c.width, c.height);
    Load(R"({"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 7}, {"type": "CameraAuto"}]})");
    const engine::Camera* camera = world().Find("Cam")->GetComponent<engine::Camera>();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(camera->viewport, c.viewport, 1e-5f))) << c.width << "x" << c.height;
    const CameraAuto* fit = world().Find("Cam")->GetComponent<CameraAuto>();
    EXPECT_FLOAT_EQ(fit->ratio, 0.5f);
    EXPECT_FLOAT_EQ(fit->ratio1, float(c.width) / float(c.height));
    // The game view is expected to be the same on every screen: centred on x = 0, with its y at
    // minus the orthographic size of 7.
    EXPECT_FLOAT_EQ(CameraAuto::gameView.x, -2.5f);
    EXPECT_FLOAT_EQ(CameraAuto::gameView.width, 5.0f);
    EXPECT_FLOAT_EQ(CameraAuto::gameView.y, -7.0f);
  }
  // The screen size is static state of Input and would otherwise carry over into later tests.
  engine::Input::SetScreenSize(oldW, oldH);
}

// A perspective camera on a rig, as the race's: on a wide screen it narrows until it shows the
// fitted width at the rig; on a portrait one it keeps the angle it was made with (which shows
// less); it never opens wider than that; a window that changes shape is fitted again.
TEST_F(SceneSupport, PerspectiveCameraFitsTheLanesWidthWhateverTheAspect) {
  const int oldW = engine::Input::screenWidth(), oldH = engine::Input::screenHeight();
  engine::Input::SetScreenSize(540, 960);
  Load(R"({"name": "Rig", "children": [{"name": "Cam", "position": [0, 19, -15], "rotation": [50, 0, 0],
          "components": [{"type": "Camera", "fieldOfView": 58}, {"type": "CameraAuto", "fitWidth": 22}]}]})");
  engine::Camera* camera = world().Find("Rig/Cam")->GetComponent<engine::Camera>();
  const float distance = glm::length(glm::vec3(0, 19, -15));
  struct Case {
    int width, height;
    bool fitted;  // the authored angle would show more than the width
  };
  const Case cases[] = {{540, 960, false}, {1080, 2400, false}, {1280, 720, true}, {1920, 1080, true},
                        {960, 960, true},  {2560, 1080, true},  {540, 960, false}};
  for (const Case& c : cases) {
    engine::Input::SetScreenSize(c.width, c.height);
    rt.Frame();
    const float aspect = camera->aspect(c.width, c.height);
    const float across = 2 * distance * std::tan(glm::radians(camera->fieldOfView) / 2) * aspect;
    EXPECT_LE(camera->fieldOfView, 58 + 1e-4f) << c.width << "x" << c.height;
    EXPECT_LE(across, 22 + 1e-3f) << c.width << "x" << c.height;
    if (c.fitted) {
      EXPECT_NEAR(across, 22, 1e-3f) << c.width << "x" << c.height;
    } else {
      EXPECT_FLOAT_EQ(camera->fieldOfView, 58) << c.width << "x" << c.height;
    }
  }
  engine::Input::SetScreenSize(oldW, oldH);
}

TEST_F(SceneSupport, FollowerAndLabelTilt) {
  Load(R"({"name": "Target", "position": [3, 1, 9]},
          {"name": "Rig", "components": [{"type": "ObjectFollower", "transFollower": "/Target"}]},
          {"name": "Parent", "rotation": [0, 90, 30], "children": [{"name": "Label", "components": [{"type": "LookAtCamera"}]}]})");
  rt.Frame();
  // Moved after a first frame, so the rig has to follow a change and not just take the starting
  // position. It must land exactly on the target, with no offset kept.
  world().Find("Target")->transform()->setPosition({-4, 2, 20});
  rt.Frame();
  EXPECT_EQ(world().Find("Rig")->transform()->position(), glm::vec3(-4, 2, 20));
  const glm::quat tilt = world().Find("Parent/Label")->transform()->rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1. The label must face 20 degrees about x in world space, whatever its parent's rotation.
  EXPECT_GT(std::abs(glm::dot(tilt, engine::EulerToQuat({20, 0, 0}))), 1 - 1e-5f);
}

// Water on the second level always, on others about one run in five; a sky from the list.
TEST_F(SceneSupport, SkyAndWaterArePickedPerRun) {
  std::set<std::string> skies;
  int waterOnOthers = 0;
  const int runs = 200;
  for (int run = 0; run < runs; ++run) {
    rt.random().Seed(uint64_t(run + 1));
    for (int level : {1, 3}) {
      rt.settings().SetInt("Level", level);
      Load(R"({"name": "GameManager", "components": [{"type": "GameManager"}]},
              {"name": "Water"},
              {"name": "Sky", "components": [{"type": "Sky"},
                 {"type": "SkyTerrain", "skybox_material": ["Sky_Day", "Sky_Mint", "Sky_Sunset"], "objWater": "/Water"}]})");
      const bool water = world().Find("Water") != nullptr;  // Find sees active objects only
      if (level == 1)
        EXPECT_TRUE(water);
      else
        waterOnOthers += water;
      skies.insert(world().Find("Sky")->GetComponent<engine::Sky>()->material);
    }
  }
  EXPECT_GT(waterOnOthers, runs / 10);
  EXPECT_LT(waterOnOthers, runs * 3 / 10);
  EXPECT_EQ(skies, (std::set<std::string>{"Sky_Day", "Sky_Mint", "Sky_Sunset"}));
}

TEST_F(SceneSupport, TemplateRegisterFindsByIdAndLogsUnknownIds) {
  Load(R"({"name": "Templates", "components": [{"type": "TemplateRegister", "templates": [
            {"id": "smoke", "template": "fx/Smoke"}, {"id": "coin", "template": "items/Coin"},
            {"id": "smoke", "template": "fx/Firework"}]}]})");
  ASSERT_TRUE(TemplateRegister::ins);
  const engine::Template* smoke = TemplateRegister::ins->GetTemplate("smoke");
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->name(), "fx/Smoke") << "the first row of an id is kept";
  ASSERT_NE(TemplateRegister::ins->GetTemplate("coin"), nullptr);
  // Capturing starts just before the failing lookup, so the message found must come from it and
  // not from loading the scene.
  engine::Log::Capture log;
  EXPECT_EQ(TemplateRegister::ins->GetTemplate("dragon"), nullptr);
  EXPECT_TRUE(log.contains("dragon"));
}

// Generated maps go down 4 m at every ice slide. Over many of them (the shipped scenes, level
// indices 5 and up), the water and the snow field stand as far below the lowest island as the
// scene has them below the start island, so no race is drawn under the water.
TEST(WaterBelowTheMap, StaysUnderTheLowestIslandOfEveryGeneratedMap) {
  engine::Log::SetEcho(false);
  int deeper = 0;
  for (uint64_t seed = 1; seed <= 80; ++seed) {
    ShippedGame game(seed);
    const int level = 5 + int(seed % 5);
    game.BootToHome(level);
    if (::testing::Test::HasFatalFailure()) break;
    const SkyTerrain* scenery = game.rt.world().FindObjectOfType<SkyTerrain>();
    ASSERT_TRUE(scenery && scenery->objWater && scenery->objGround);
    float lowest = 0;
    for (const auto& island : MapManager::ins->listIsland) lowest = std::min(lowest, island->transform()->position().y);
    deeper += lowest < -5;
    const float water = scenery->objWater->transform()->position().y;
    const float ground = scenery->objGround->transform()->position().y;
    EXPECT_NEAR(water, lowest - 5, 1e-3) << "seed " << seed << ", level index " << level;
    EXPECT_NEAR(ground, lowest - 16, 1e-3) << "seed " << seed << ", level index " << level;
  }
  EXPECT_GT(deeper, 3) << "few maps went below the water's old height: the test shows little";
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace kelvora::test
