#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"
#include "services/FakeServices.h"
#include "services/ServiceHub.h"

namespace kelvora::test {

// The shipped game headless: the real "Loading" scene from assets/, which loads the real "Main",
// with the fake phone services. Buttons are pressed by a finger through the input queue, as a
// person's are. A test may put a hand-built map of its own in place of a shipped one before
// booting (UseMap). Frames are 1/60 s on the 1080 x 1920 reference screen.
class ShippedGameFixture : public ::testing::Test {
 protected:
  engine::Runtime rt{{.headless = true, .seed = 5, .assetsDir = engine::DefaultAssetsDir()}};
  services::FakeServices fakes;

  engine::World& world() { return rt.world(); }

  ShippedGameFixture() {
    engine::UiSystem::SetScreenSize(1080, 1920);
    engine::Log::SetEcho(false);
  }
  ~ShippedGameFixture() override { engine::Log::SetEcho(true); }

  // Replaces the shipped map template `name` ("maps/Map_0") by a map builder with this plan
  // (JSON list body of map entries, the EndGame entry included).
  void UseMap(const std::string& name, const std::string& plan) {
    const std::string json = R"({"template": "maps/MapBuilder", "name": "TestMap", "components": [
        {"type": "MapManager", "objIsland": ["islands/Island_Wide"], "mapRegister": [)" + plan + "]}]}";
    ASSERT_TRUE(world().AddTemplate(name, json, "test map"));
  }

  // Installs the services and loads the first scene at stored level index `level`; nothing
  // has run yet.
  void Boot(int level) {
    fakes = services::MakeFakeServices(rt.mainThread());
    services::ServiceHub::Install(rt, std::move(fakes.set));
    rt.settings().SetInt(GameManager::LEVEL_KEY, level);
    world().LoadScene(0);
  }
  // Boots and runs until the home screen's start button can be pressed; then presses it.
  void BootAndStart(int level) {
    Boot(level);
    ASSERT_TRUE(TapWhenShown("Canvas/PanelHome/BtnStart", 60));
    ASSERT_TRUE(RunUntil([] { return GameManager::ins && GameManager::ins->isGamePlaying; }, 120));
  }

  // A finger's tap on the centre of the UI object at `path`: down in one frame, up in the next.
  // False when the object is not laid out on screen.
  bool Tap(std::string_view path) {
    engine::UiSystem* ui = engine::UiSystem::Current();
    engine::GameObject* go = world().Find(path);
    engine::UiPlacement at;
    if (!ui || !go || !go->activeInHierarchy() || !ui->Locate(*go, at)) return false;
    const glm::vec2 p = at.screenCenter();
    engine::Input::InjectPointer(0, engine::PointerAction::Down, p);
    rt.Frame();
    engine::Input::InjectPointer(0, engine::PointerAction::Up, p);
    rt.Frame();
    return true;
  }
  // Waits (at most `seconds` of game time) until the button at `path` is shown and would take a
  // press, then taps it.
  bool TapWhenShown(std::string_view path, double seconds) {
    const bool shown = RunUntil(
        [&] {
          engine::Button* b = engine::UiSystem::FindButton(path);
          engine::UiSystem* ui = engine::UiSystem::Current();
          engine::UiPlacement at;
          return b && ui && b->IsInteractable() && ui->Locate(*b->gameObject(), at) &&
                 ui->Raycast(at.screenCenter()).selectable == b;
        },
        int(seconds * 60));
    return shown && Tap(path);
  }

  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      rt.Frame();
    }
    return done();
  }
  static int Frames(double seconds) { return int(seconds * 60 + 0.5); }
};

}  // namespace kelvora::test
