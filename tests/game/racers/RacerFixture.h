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
#include "tests/support/RealGame.h"

namespace kelvora::test {

// The player racer in the shipped game, headless: the real Loading and Main scenes boot over a
// level whose hand-built map has FirstCrossing() as its first gap (four lanes, the real island and
// crossing templates, the real player, bots and stick), and the race is started by tapping the
// home screen's start button. Steering is the arrow keys through the input queue, read by the
// scene's own stick. The race is on once SetUp returns. Frames are 1/60 s.
class RacerFixture : public ::testing::Test {
 protected:
  RealGame game{7};
  engine::Runtime& rt = game.rt;
  PlayerController* player = nullptr;
  engine::Joystick* stick = nullptr;

  engine::World& world() { return rt.world(); }

  // The crossing kind of the first gap; the second gap is always Normal.
  virtual std::string FirstCrossing() const { return "Normal"; }

  void SetUp() override {
    game.UseMap(0, R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": ")" + FirstCrossing() +
                       R"("}, {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})");
    game.BootToHome(0);
    if (HasFatalFailure()) return;
    player = world().FindObjectOfType<PlayerController>();
    stick = world().FindObjectOfType<engine::Joystick>();
    ASSERT_TRUE(player && stick && GameManager::ins && MapManager::ins);
    ASSERT_EQ(player->joystick.get(), stick) << "the player holds the scene's stick";
    game.StartRace();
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
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) { return game.RunUntil(done, maxFrames); }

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
