#pragma once
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiSystem.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/screens/Panel_Loading.h"

#include "tests/engine/store/TempFolder.h"

namespace kelvora::test {

// The shipped game from its own scenes: "Loading" (build position 0) and then "Main", on the real
// assets, with the data folder in a fresh temporary folder and the trace written there. The
// services are the fakes, as the remote server would answer; a test may put other services
// into `fakes.set` before Boot. Frames are 1/60 s; the screen is the 1080 x 1920 reference.
class GameBootFixture : public ::testing::Test {
 protected:
  GameBootFixture()
      : rt(std::make_unique<engine::Runtime>(engine::RuntimeConfig{
            .headless = true, .seed = 5, .assetsDir = engine::DefaultAssetsDir(), .dataDir = folder.root()})) {
    fakes = services::MakeFakeServices(rt->mainThread());
    fakes.remoteConfig->values = {{"inter_time", "25"},      {"inter_resume", "1"},        {"IS_SPAM", "true"},
                                  {"TIME_CONFIG_ADS", "25"}, {"splash_show_ads", "0"},     {"popup_show_ads", "1"},
                                  {"show_open_ads", "1"},    {"LEVEL_SHOW_RATE", "10000"}, {"show_collap_ad", "1"}};
    engine::UiSystem::SetScreenSize(1080, 1920);
    engine::Log::SetEcho(false);
  }
  ~GameBootFixture() override {
    engine::Trace::Close();
    rt.reset();
    engine::Log::SetEcho(true);
  }

  // Installs the services, opens the trace and loads the first scene; nothing has run yet.
  void Boot() {
    services::ServiceHub::Install(*rt, std::move(fakes.set));
    ASSERT_TRUE(engine::Trace::Open(tracePath));
    rt->world().LoadScene(0);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      rt->Frame();
      if (done()) return true;
    }
    return false;
  }
  static bool LoadingDone() { return Panel_Loading::ins && Panel_Loading::ins->isLoadingDone; }
  // Boots and runs until the loading screen has handed over to the home screen, then past the
  // scene switch's fade.
  void BootToHome() {
    Boot();
    ASSERT_TRUE(RunUntil(LoadingDone));
    rt->RunFor(0.5);
  }

  // Presses the control at `path` as a finger does: down and up at its centre on the screen.
  // False when there is no such active object or it is not on a canvas.
  bool Press(const std::string& path) {
    engine::GameObject* go = rt->world().Find(path);
    engine::UiPlacement at;
    if (!go || !engine::UiSystem::Current() || !engine::UiSystem::Current()->Locate(*go, at)) return false;
    const glm::vec2 centre = at.screenCenter();
    engine::Input::InjectPointer(0, engine::PointerAction::Down, centre);
    rt->Frame();
    engine::Input::InjectPointer(0, engine::PointerAction::Up, centre);
    rt->Frame();
    return true;
  }
  bool Active(const std::string& path) const {
    engine::GameObject* go = rt->world().Find(path);
    return go && go->activeInHierarchy();
  }

  // The trace's records of kind `ev` so far (the trace is closed to read it; nothing is written
  // after this).
  std::vector<nlohmann::json> Records(const std::string& ev) {
    engine::Trace::Close();
    std::vector<nlohmann::json> out;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
      if (r.is_object() && r.value("ev", "") == ev) out.push_back(r);
    }
    return out;
  }

  engine::test::TempFolder folder;
  std::string tracePath = folder.path("trace.jsonl");
  std::unique_ptr<engine::Runtime> rt;
  services::FakeServices fakes;
};

}  // namespace kelvora::test
