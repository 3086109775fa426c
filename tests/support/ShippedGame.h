#pragma once
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"
#include "game/screens/Panel_Loading.h"

namespace kelvora::test {

// The one way tests boot the shipped game: headless, the real Loading scene from assets/, then
// the real Main scene it loads, with the fake phone services (online, ads filling) so nothing
// leaves the machine. A test may swap content the way a designer would (a hand-built map under
// its asset name) but adds nothing the scenes lack, and plays only through the input queue.
// Frames are 1/60 s unless the config says otherwise; the screen is 540 x 960, the window's
// default, until a test sets the size its screens are laid out for. The fixtures in this folder
// (ShippedGameFixture, SmallLevelScreensFixture) build on it.
class ShippedGame {
 public:
  // interactive: a person is there to answer the privacy form, as in a window.
  explicit ShippedGame(uint64_t seed = 1, std::string dataDir = "", bool interactive = false)
      : ShippedGame(engine::RuntimeConfig{.headless = true,
                                          .seed = seed,
                                          .assetsDir = engine::DefaultAssetsDir(),
                                          .dataDir = std::move(dataDir),
                                          .interactive = interactive}) {}
  // A run on its own terms (frame length, device language, an assets folder built from the real
  // one); an empty assetsDir means the real assets/.
  explicit ShippedGame(engine::RuntimeConfig config) : rt(WithAssets(std::move(config))) {
    fakes = services::MakeFakeServices(rt.mainThread());
  }

  engine::Runtime rt;
  services::FakeServices fakes;

  // Replaces the hand-built map of level index `level` (0 to 4) with a plan of map entries
  // between the start island and the end island.
  void UseMap(int level, const std::string& plan, const std::string& island = "islands/Island_Wide") {
    const std::string json = R"({"template": "maps/MapBuilder", "name": "TestMap", "components": [
        {"type": "MapManager", "objIsland": [")" +
                             island + R"("], "mapRegister": [)" + plan + R"(, {"typeElement": "EndGame"}]}]})";
    ASSERT_TRUE(rt.world().AddTemplate("maps/Map_" + std::to_string(level), json, "test map"));
  }

  // Hands the fake services to the game, as the phone's would be there at launch; the test keeps
  // the handles in `fakes` to steer them.
  void InstallServices() { services::ServiceHub::Install(rt, std::move(fakes.set)); }

  // Loads the first scene of the build (Loading); nothing has run.
  void LoadFirstScene() { rt.world().LoadScene(0); }

  // Installs the services, stores the level index and loads the Loading scene; nothing has run.
  void Boot(int level = 0) {
    InstallServices();
    rt.settings().SetInt(StoredKeys::LEVEL.name, level);
    LoadFirstScene();
  }

  // Installs the services, stores the level index and boots the Loading scene; returns once the
  // home screen shows over a level that is set up, with its start button ready for a finger.
  void BootToHome(int level = 0) {
    Boot(level);
    ASSERT_TRUE(RunUntil(
        [] {
          glm::vec2 at;
          return Panel_Loading::ins && Panel_Loading::ins->isLoadingDone && GameManager::ins &&
                 GameManager::ins->isSetupDone && engine::UiSystem::TapPoint(kStartButton, at);
        },
        60 * 40))
        << "the home screen never offered its start button";
  }

  // Taps the home screen's start button and runs until the race is on.
  void StartRace() {
    ASSERT_TRUE(engine::UiSystem::Tap(kStartButton));
    ASSERT_TRUE(RunUntil([] { return GameManager::ins && GameManager::ins->isGamePlaying; }, 10));
  }

  // Runs frames until `done` holds (checked before each frame); false after maxFrames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      rt.Frame();
    }
    return done();
  }

  // A finger on the play area, as a person holds the floating stick: down, then moves.
  void TouchDown(glm::vec2 at) { engine::Input::InjectPointer(1, engine::PointerAction::Down, at); }
  void TouchMove(glm::vec2 at) { engine::Input::InjectPointer(1, engine::PointerAction::Move, at); }
  void TouchUp(glm::vec2 at) { engine::Input::InjectPointer(1, engine::PointerAction::Up, at); }

  static constexpr const char* kStartButton = "Canvas/PanelHome/BtnStart";

 private:
  static engine::RuntimeConfig WithAssets(engine::RuntimeConfig config) {
    if (config.assetsDir.empty()) config.assetsDir = engine::DefaultAssetsDir();
    return config;
  }
};

}  // namespace kelvora::test
