#pragma once
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/crossings/Bridge_Normal.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/AIPlayer.h"
#include "game/racers/PlayerController.h"
#include "game/screens/CanvasManager.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {

// A race in the shipped game, headless: the real Loading and Main scenes boot to the home
// screen over a level whose hand-built map is the plan from Plan() (four lanes, the real island,
// crossing, player and bot templates, the real stick and screens), with the fake services
// listening. SetUp stops once the level is set up and the bots have their lanes; StartRace()
// taps the home screen's start button as a person does. Steering is the keyboard's arrow keys
// through the input queue. Frames are 1/60 s.
class RaceFixture : public ::testing::Test {
 protected:
  explicit RaceFixture(uint64_t seed = 11) : game(seed) {}

  ShippedGame game;
  engine::Runtime& rt = game.rt;
  services::FakeServices& fakes = game.fakes;
  PlayerController* player = nullptr;
  std::vector<AIPlayer*> bots;  // by lane: bots[0] is lane 1

  engine::World& world() { return rt.world(); }

  // The map plan between the start island and the end island, as map entries.
  virtual std::string Plan() const {
    return R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"},
              {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})";
  }
  // Stored level index the level controller reads; from 5 on the map is generated.
  virtual int StoredLevel() const { return 0; }

  void SetUp() override {
    if (StoredLevel() < 5) game.UseMap(StoredLevel(), Plan());
    game.BootToHome(StoredLevel());
    if (HasFatalFailure()) return;
    player = world().FindObjectOfType<PlayerController>();
    ASSERT_TRUE(player && GameManager::ins && MapManager::ins && ConnectorManager::ins);
    std::vector<AIPlayer*> found;
    world().FindObjectsOfType<AIPlayer>(found);
    bots = found;
    ASSERT_EQ(bots.size(), 3u) << "the Main scene races three bots";
    // Lanes are handed out in the order the bots asked: sort them by lane.
    std::sort(bots.begin(), bots.end(), [](AIPlayer* a, AIPlayer* b) { return a->idCharacter < b->idCharacter; });
  }

  void TearDown() override { Steer(0, 0); }

  void StartRace() { game.StartRace(); }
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
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) { return game.RunUntil(done, maxFrames); }
  // Game seconds as frames.
  static int Frames(float seconds) { return int(seconds * 60 + 0.5f); }
};

}  // namespace kelvora::test
