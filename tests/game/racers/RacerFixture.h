#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/PlayerController.h"

namespace kelvora::test {

// A level run headless: the real level controller lays out a small hand-built map of the real
// island and crossing templates (four lanes), the real player template stands on island 0, and
// a joystick reads the keys. The race is on once SetUp returns. Frames are 1/60 s.
class RacerFixture : public ::testing::Test {
 protected:
  engine::Runtime rt{{.headless = true, .seed = 7, .assetsDir = engine::DefaultAssetsDir()}};
  PlayerController* player = nullptr;
  engine::Joystick* stick = nullptr;

  engine::World& world() { return rt.world(); }

  // The crossing kind of the first gap; the second gap is always Normal.
  virtual std::string FirstCrossing() const { return "Normal"; }

  void SetUp() override {
    const std::string map = R"({"template": "maps/MapBuilder", "name": "RacerMap", "components": [
        {"type": "MapManager", "objIsland": ["islands/Island_Wide"], "mapRegister": [
          {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": ")" + FirstCrossing() + R"("},
          {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"},
          {"typeElement": "EndGame"}]}]})";
    ASSERT_TRUE(world().AddTemplate("test/RacerMap", map, "racer test map"));
    ASSERT_TRUE(world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "fx_SnowBreak": "fx/SnowBreak",
          "mapParent": "/MapParent", "player": "/Player"}]},
        {"name": "ConnectorManager", "components": [{"type": "ConnectorManager"}]},
        {"name": "MapParent"},
        {"name": "Stick", "components": [{"type": "Joystick"}]},
        {"template": "racers/Player", "name": "Player", "position": [-2.25, 0, 0]}]})"));
    // Set in code: the scene file would look for the map on disk.
    GameManager::ins->listMap = {engine::TemplateRef("test/RacerMap")};
    rt.RunFrames(5);
    player = world().FindObjectOfType<PlayerController>();
    stick = world().FindObjectOfType<engine::Joystick>();
    ASSERT_TRUE(player && stick && GameManager::ins && MapManager::ins);
    ASSERT_EQ(player->joystick.get(), stick);
    GameManager::ins->isGamePlaying = true;
  }

  void TearDown() override { Steer(0, 0); }

  // The crossing of `lane` leaving island `stage`.
  Bridge_Normal* Crossing(int stage, int lane) const {
    return dynamic_cast<Bridge_Normal*>(ConnectorManager::ins->GetConnector(stage, lane));
  }
  Bridge_Normal* MyCrossing() const { return Crossing(0, 0); }

  glm::vec3 Pos() const { return player->transform()->position(); }

  // Holds the direction keys for a stick direction: h, v in {-1, 0, 1}.
  void Steer(int h, int v) {
    Key(engine::Key::D, h > 0);
    Key(engine::Key::A, h < 0);
    Key(engine::Key::W, v > 0);
    Key(engine::Key::S, v < 0);
  }
  void Key(engine::Key k, bool down) {
    if (engine::Input::GetKey(k) != down) engine::Input::InjectKey(k, down);
  }
  void Run(int h, int v, int frames) {
    Steer(h, v);
    rt.RunFrames(frames);
  }
  // Runs frames until `done` holds; false when it never did within maxFrames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      rt.Frame();
    }
    return done();
  }

  // Runs back and forth across the island until the ball is at least `size`.
  void GrowBallTo(float size) {
    int dir = 1;
    for (int leg = 0; leg < 40 && player->BallSize() < size; ++leg, dir = -dir) {
      Steer(dir, 0);
      for (int i = 0; i < 90 && player->BallSize() < size; ++i) rt.Frame();
    }
    Steer(0, 0);
    rt.Frame();
    ASSERT_GE(player->BallSize(), size);
  }

  // Walks (keys) to the lane's x at the current z.
  void GoToX(float x) {
    ASSERT_TRUE(RunUntil([&] {
      const float dx = x - Pos().x;
      Steer(std::abs(dx) < 0.2f ? 0 : (dx > 0 ? 1 : -1), 0);
      return std::abs(dx) < 0.2f;
    }));
    Steer(0, 0);
    rt.Frame();
  }
};

}  // namespace kelvora::test
