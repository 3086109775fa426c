#pragma once
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include "game/foundation/StoredKeys.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/Panel_Loading.h"
#include "game/ui/PanelMotion.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/TapControl.h"

namespace kelvora::test {

// For tests of what the player meets across launches: the shipped game (ShippedGame) on a real
// SQLite settings store in a temporary data folder that outlives a restart, laid out on the
// 1080 x 1920 reference screen. Buttons are pressed only as a finger would (TapControl).
class ShippedGameFixture : public ::testing::Test {
 protected:
  ShippedGameFixture() { engine::Log::SetEcho(false); }
  ~ShippedGameFixture() override {
    rt = nullptr;
    game.reset();
    engine::Log::SetEcho(true);
  }

  // Starts the game (a fresh process on the same data folder); `before` runs with the store
  // ready and nothing loaded yet, to set up what an earlier run would have stored. Runs until
  // the home screen is up and uncovered.
  void Launch(const std::function<void()>& before = {}) {
    rt = nullptr;
    game.reset();
    game = std::make_unique<ShippedGame>(engine::RuntimeConfig{
        .headless = true, .seed = 3, .assetsDir = engine::DefaultAssetsDir(), .dataDir = data.root()});
    rt = &game->rt;
    game->InstallServices();
    engine::UiSystem::SetScreenSize(1080, 1920);
    if (before) before();
    game->LoadFirstScene();
    ASSERT_TRUE(game->RunUntil([] { return Panel_Loading::ins && Panel_Loading::ins->isLoadingDone; }, 60 * 30))
        << "the loading screen never handed over";
    rt->RunFor(0.5);  // past the scene switch's fade
  }

  // Stores a profile as an earlier run would have.
  static void StoreProfile(const std::string& json) { StoredKeys::SetText(StoredKeys::PLAYER_DATA, json); }

  // Whether a finger on the control's centre would press it now.
  bool Reachable(const std::string& path) const {
    const engine::GameObject* go = rt->world().Find(path);
    return go && engine::UiSystem::IsTappable(*go);
  }
  // A finger's tap where the control is shown, pressable or not, through the input queue; a
  // test failure when it is not on screen.
  bool Tap(const std::string& path) {
    if (TapControl(path, TapMode::OnScreen)) return true;
    ADD_FAILURE() << path << " is not on screen";
    return false;
  }

  CanvasManager& holder() { return *CanvasManager::ins; }
  // Open for the player: a panel on its way out (PanelMotion) is closed already.
  static bool active(const engine::GameObject* o) { return PanelMotion::IsOpen(o); }

  engine::test::TempFolder data;
  std::unique_ptr<ShippedGame> game;
  engine::Runtime* rt = nullptr;  // the current launch's runtime (game->rt)
};

}  // namespace kelvora::test
