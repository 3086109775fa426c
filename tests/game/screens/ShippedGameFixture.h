#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/StoredKeys.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/Panel_Loading.h"
#include "game/ui/PanelMotion.h"
#include "services/FakeServices.h"
#include "services/ServiceHub.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/game/screens/TapAt.h"

namespace kelvora::test {

// The shipped game headless: the real "Loading" scene from assets/, which loads the real
// "Main", on a real SQLite settings store in a temporary data folder that outlives a restart.
// Services are fakes (online). Buttons are pressed only as a finger would (TapAt).
class ShippedGameFixture : public ::testing::Test {
 protected:
  ShippedGameFixture() { engine::Log::SetEcho(false); }
  ~ShippedGameFixture() override {
    rt.reset();
    engine::Log::SetEcho(true);
  }

  // Starts the game (a fresh process on the same data folder); `before` runs with the store
  // ready and nothing loaded yet, to set up what an earlier run would have stored. Runs until
  // the home screen is up and uncovered.
  void Launch(const std::function<void()>& before = {}) {
    rt.reset();
    rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{
        .headless = true, .seed = 3, .assetsDir = engine::DefaultAssetsDir(), .dataDir = data.root()});
    fakes = services::MakeFakeServices(rt->mainThread());
    services::ServiceHub::Install(*rt, std::move(fakes.set));
    engine::UiSystem::SetScreenSize(1080, 1920);
    if (before) before();
    rt->world().LoadScene(0);
    for (int i = 0; i < 60 * 30 && !(Panel_Loading::ins && Panel_Loading::ins->isLoadingDone); ++i) rt->Frame();
    ASSERT_TRUE(Panel_Loading::ins && Panel_Loading::ins->isLoadingDone) << "the loading screen never handed over";
    rt->RunFor(0.5);  // past the scene switch's fade
  }

  // Stores a profile as an earlier run would have.
  static void StoreProfile(const std::string& json) { StoredKeys::SetText(StoredKeys::PLAYER_DATA, json); }

  bool Reachable(const std::string& path) const { return test::Reachable(*rt, path); }
  bool Tap(const std::string& path) { return TapAt(*rt, path); }

  CanvasManager& holder() { return *CanvasManager::ins; }
  // Open for the player: a panel on its way out (PanelMotion) is closed already.
  static bool active(const engine::GameObject* o) { return PanelMotion::IsOpen(o); }

  engine::test::TempFolder data;
  std::unique_ptr<engine::Runtime> rt;
  services::FakeServices fakes;
};

}  // namespace kelvora::test
