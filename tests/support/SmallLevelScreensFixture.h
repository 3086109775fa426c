#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"
#include "services/consent/LocalConsentService.h"

#include "game/screens/CanvasManager.h"
#include "game/screens/Panel_Loading.h"
#include "game/ui/PanelMotion.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/ShippedGame.h"

namespace kelvora::test {

// An assets folder that is the real one except for its scenes: "Main" is a small level (a
// level controller with no map, a camera, the player racer and one bot), so the screens are
// tested against a level that stays the same while the real one grows.
class ScreenTestAssets {
 public:
  ScreenTestAssets() {
    namespace fs = std::filesystem;
    const fs::path real = engine::DefaultAssetsDir();
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "scenes")
        fs::create_directory_symlink(entry.path(), fs::path(_folder.root()) / entry.path().filename());
    fs::create_directory(_folder.path("scenes"));
    Write("scenes/scenes.json", R"({"build": ["Loading", "Main"]})");
    Write("scenes/Loading.json", R"({"name": "Loading", "objects": []})");
    Write("scenes/Main.json", R"({"name": "Main", "objects": [
      {"name": "GameManager", "components": [{"type": "GameManager", "player": "/Player"}]},
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 6, -12], "components": [{"type": "Camera"}]},
      {"name": "Player", "components": [{"type": "CharacterBase", "idCharacter": 0, "objSnow": "Snow", "txtName": "Name",
         "emojiControl": "Emoji", "transCam": "CamPoint", "anim": "Model"}],
       "children": [{"name": "Snow", "active": false}, {"name": "Name", "components": [{"type": "TextMesh"}]},
                    {"name": "Emoji", "components": [{"type": "EmojiControl"}]}, {"name": "CamPoint", "position": [0, 3, -5]},
                    {"name": "Model", "components": [{"type": "Animator", "controller": "Racer"}]}]},
      {"name": "Bot", "position": [4, 0, 30], "components": [{"type": "CharacterBase", "idCharacter": 1, "objSnow": "Snow",
         "emojiControl": "Emoji", "transCam": "CamPoint", "anim": "Model"}],
       "children": [{"name": "Snow", "active": false}, {"name": "Emoji", "components": [{"type": "EmojiControl"}]},
                    {"name": "CamPoint", "position": [1, 3, -6]},
                    {"name": "Model", "components": [{"type": "Animator", "controller": "Racer"}]}]}
    ]})");
  }
  const std::string& root() const { return _folder.root(); }
  std::string path(std::string_view name) const { return _folder.path(name); }

 private:
  void Write(const std::string& name, const std::string& text) { std::ofstream(_folder.path(name)) << text; }
  engine::test::TempFolder _folder;
};

// For tests of the screens themselves: the shipped game (ShippedGame) on the assets above, booting
// the game's own Loading scene with the language table, the sound switchboard, the ad, analytics
// and notification managers, the profile owner, and the real screen holder with every panel
// (ui/CanvasManager). The device speaks English. Frames are 1/60 s unless a test asks for
// another length; the screen is the 1080 x 1920 reference.
class SmallLevelScreensFixture : public ::testing::Test {
 protected:
  explicit SmallLevelScreensFixture(double frameSeconds = 1.0 / 60.0)
      : game(engine::RuntimeConfig{.headless = true,
                                   .fixedFrameSeconds = frameSeconds,
                                   .seed = 1,
                                   .assetsDir = assets.root(),
                                   .deviceLanguage = "EN"}) {
    // Remote configuration as the server would hold it, so the fronts take their values.
    fakes.remoteConfig->values = {{"inter_time", "25"},      {"inter_resume", "1"},        {"IS_SPAM", "true"},
                                  {"TIME_CONFIG_ADS", "25"}, {"splash_show_ads", "0"},     {"popup_show_ads", "1"},
                                  {"show_open_ads", "1"},    {"LEVEL_SHOW_RATE", "10000"}, {"show_collap_ad", "1"}};
    engine::UiSystem::SetScreenSize(1080, 1920);
    engine::Log::SetEcho(false);
  }
  ~SmallLevelScreensFixture() override { engine::Log::SetEcho(true); }

  // Puts the desktop consent service, remembering in `file`, in place of the fake one.
  void UseLocalConsent(const std::string& file) {
    fakes.set.consent = std::make_unique<services::LocalConsentService>(rt.mainThread(), file);
    fakes.consent = nullptr;
  }

  // Installs the services and builds the shipped Loading scene (assets/scenes/Loading.json), with
  // `extra` objects (a JSON list body) added and the ad front's test-map switch on, since the
  // small "Main" has no map to build. Nothing has run yet: the first frame starts the loading
  // routine.
  void Boot(const std::string& extra = "") {
    game.InstallServices();
    std::ifstream in(std::string(engine::DefaultAssetsDir()) + "/scenes/Loading.json");
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_object()) << "the shipped Loading scene does not read";
    for (auto& object : scene["objects"]) {
      if (!object.contains("components")) continue;
      for (auto& component : object["components"])
        if (component.value("type", "") == "AdsManager") component["IS_TEST_MAP"] = true;
    }
    if (!extra.empty()) {
      nlohmann::json more = nlohmann::json::parse("[" + extra + "]", nullptr, false);
      ASSERT_TRUE(more.is_array()) << extra;
      for (auto& object : more) scene["objects"].push_back(object);
    }
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Loading", scene.dump()));
  }

  // Runs frames until `done` holds (checked after each frame, so at least one frame runs); false
  // after maxFrames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      rt.Frame();
      if (done()) return true;
    }
    return false;
  }

  // Boots and runs until the loading screen has handed over to the home screen.
  void BootToHome(const std::string& extra = "") {
    Boot(extra);
    ASSERT_TRUE(RunUntil([] { return Panel_Loading::ins && Panel_Loading::ins->isLoadingDone; }));
    // Past the scene switch's fade out, so nothing covers the screen.
    rt.RunFor(0.5);
  }

  CanvasManager& holder() { return *CanvasManager::ins; }
  // Open for the player: a panel on its way out (PanelMotion) is closed already.
  bool active(const engine::Ref<engine::GameObject>& o) const { return PanelMotion::IsOpen(o.get()); }
  template <class T>
  bool active(const engine::Ref<T>& c) const {
    return c && PanelMotion::IsOpen(c->gameObject());
  }

  ScreenTestAssets assets;
  ShippedGame game;
  engine::Runtime& rt = game.rt;
  services::FakeServices& fakes = game.fakes;
};

}  // namespace kelvora::test
