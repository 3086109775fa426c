#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/AIPlayer.h"
#include "game/racers/PlayerController.h"
#include "game/screens/CanvasManager.h"
#include "services/FakeServices.h"
#include "services/ServiceHub.h"

namespace kelvora::test {

// A race headless: the real level controller lays out a hand-built map of the real templates
// (the plan from Plan(), four lanes), the real player template stands on island 0 and the real
// bot template on the other lanes, a joystick reads the keys, and the fake services listen.
// SetUp stops once the level is set up and the bots have their lanes; StartRace() starts it the
// way the home screen does. The in-race overlay is the only screen: the level controller hides
// it when it is told the result. Frames are 1/60 s.
class RaceFixture : public ::testing::Test {
 protected:
  engine::Runtime rt{{.headless = true, .seed = 11, .assetsDir = engine::DefaultAssetsDir()}};
  services::FakeServices fakes;
  PlayerController* player = nullptr;
  std::vector<AIPlayer*> bots;  // by lane: bots[0] is lane 1

  engine::World& world() { return rt.world(); }

  // The map plan between the start island and the end island, as map entries.
  virtual std::string Plan() const {
    return R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"},
              {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})";
  }
  // Stored level index the level controller reads.
  virtual int StoredLevel() const { return 0; }
  virtual int BotCount() const { return 3; }

  void SetUp() override {
    fakes = services::MakeFakeServices(rt.mainThread());
    services::ServiceHub::Install(rt, std::move(fakes.set));
    rt.settings().SetInt(GameManager::LEVEL_KEY, StoredLevel());
    const std::string map = R"({"template": "maps/MapBuilder", "name": "RaceMap", "components": [
        {"type": "MapManager", "objIsland": ["islands/Island_Wide"], "mapRegister": [)" +
                            Plan() + R"(, {"typeElement": "EndGame"}]}]})";
    ASSERT_TRUE(world().AddTemplate("test/RaceMap", map, "race test map"));
    std::string botObjects;
    const float laneX[] = {-6.75f, 2.25f, 6.75f};
    for (int i = 0; i < BotCount(); ++i)
      botObjects += R"(, {"template": "racers/Bot", "name": "Bot_)" + std::to_string(i + 1) +
              R"(", "position": [)" + std::to_string(laneX[i]) + ", 0, 0]}";
    std::vector<std::string> listMap(5, "\"test/RaceMap\"");
    std::string maps;
    for (size_t i = 0; i < listMap.size(); ++i) maps += (i ? "," : "") + listMap[i];
    ASSERT_TRUE(world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "fx_SnowBreak": "fx/SnowBreak",
          "fx_firework": "fx/Firework", "humanName": "registries/HumanName",
          "listMap": [)" + maps + R"(], "mapParent": "/MapParent", "player": "/Player"}]},
        {"name": "ConnectorManager", "components": [{"type": "ConnectorManager"}]},
        {"name": "Canvas", "components": [{"type": "CanvasManager", "panelIngame": "PanelIngame"}],
          "children": [{"name": "PanelIngame", "active": false, "components": [{"type": "panelInGame"}]}]},
        {"name": "MapParent"},
        {"name": "Stick", "components": [{"type": "Joystick"}]},
        {"name": "Cam", "tag": "MainCamera", "position": [0, 10, -10]},
        {"template": "racers/Player", "name": "Player", "position": [-2.25, 0, 0]})" +
                                              botObjects + "]}"));
    rt.RunFrames(5);
    player = world().FindObjectOfType<PlayerController>();
    ASSERT_TRUE(player && GameManager::ins && MapManager::ins && ConnectorManager::ins);
    for (int i = 0; i < BotCount(); ++i) {
      engine::GameObject* go = world().Find("Bot_" + std::to_string(i + 1));
      ASSERT_TRUE(go);
      bots.push_back(go->GetComponent<AIPlayer>());
      ASSERT_TRUE(bots.back());
    }
    // Lanes are handed out in the order the bots asked: sort them by lane.
    std::sort(bots.begin(), bots.end(), [](AIPlayer* a, AIPlayer* b) { return a->idCharacter < b->idCharacter; });
  }

  void TearDown() override { Steer(0, 0); }

  void StartRace() { GameManager::ins->StartGame(); }
  // The in-race overlay: opened by the race start, hidden when the level controller is told the
  // result.
  static bool OverlayShown() {
    CanvasManager* canvas = CanvasManager::ins.get();
    return canvas && canvas->panelIngame && canvas->panelIngame->gameObject()->activeSelf();
  }

  Bridge_Normal* Crossing(int stage, int lane) const {
    return dynamic_cast<Bridge_Normal*>(ConnectorManager::ins->GetConnector(stage, lane));
  }
  IsLandManager* Island(int stage) const { return MapManager::ins->listIsland[size_t(stage)].get(); }
  IsLandManager* EndIsland() const { return MapManager::ins->listIsland.back().get(); }

  // Gives a racer a ball of that size (0: none).
  static void GiveBall(CharacterBase& racer, float size) {
    racer.objSnow->gameObject()->SetActive(size > 0);
    racer.objSnow->setLocalScale(glm::vec3(size));
  }
  // Puts a racer somewhere at once, its body included.
  void Teleport(CharacterBase& racer, const glm::vec3& at) {
    racer.transform()->setPosition(at);
    if (auto* body = racer.GetComponent<engine::Rigidbody>()) body->velocity = glm::vec3(0);
  }

  void Steer(int h, int v) {
    Key(engine::Key::D, h > 0);
    Key(engine::Key::A, h < 0);
    Key(engine::Key::W, v > 0);
    Key(engine::Key::S, v < 0);
  }
  void Key(engine::Key k, bool down) {
    if (engine::Input::GetKey(k) != down) engine::Input::InjectKey(k, down);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      rt.Frame();
    }
    return done();
  }
  // Game seconds as frames.
  static int Frames(float seconds) { return int(seconds * 60 + 0.5f); }
};

}  // namespace kelvora::test
