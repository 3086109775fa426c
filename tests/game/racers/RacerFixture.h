#pragma once
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "engine/ui/Joystick.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {

// The player racer's own tests: the race of RaceFixture on a map whose first gap is
// FirstCrossing() and whose second is Normal, already started when SetUp returns, with the
// scene's stick at hand and helpers that steer the player by the keys.
class RacerFixture : public RaceFixture {
 protected:
  RacerFixture() : RaceFixture(7) {}

  engine::Joystick* stick = nullptr;

  // The crossing kind of the first gap; the second gap is always Normal.
  virtual std::string FirstCrossing() const { return "Normal"; }
  std::string Plan() const override {
    return R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": ")" + FirstCrossing() +
           R"("}, {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})";
  }

  void SetUp() override {
    RaceFixture::SetUp();
    if (HasFatalFailure()) return;
    stick = world().FindObjectOfType<engine::Joystick>();
    ASSERT_TRUE(stick);
    ASSERT_EQ(player->joystick.get(), stick) << "the player holds the scene's stick";
    StartRace();
  }

  Bridge_Normal* MyCrossing() const { return Crossing(0, 0); }
  glm::vec3 Pos() const { return player->transform()->position(); }

  void Run(int h, int v, int frames) {
    Steer(h, v);
    rt.RunFrames(frames);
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
