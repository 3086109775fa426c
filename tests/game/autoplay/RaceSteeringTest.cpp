#include <gtest/gtest.h>

#include "game/autoplay/AutoPilot.h"
#include "game/autoplay/RaceSteering.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// The pilot on a two-crossing map: it starts the race itself, then races as a player would.
class Pilot : public RaceFixture {
 protected:
  AutoPilot* pilot = nullptr;
  void SetUp() override {
    RaceFixture::SetUp();
    pilot = &AutoPilot::Install(rt, {.levels = 1}, {});
  }
};

TEST_F(Pilot, GrowsTheBallUntilItCanPayThenCrossesWithoutBreakingIt) {
  ASSERT_TRUE(RunUntil([] { return GameManager::ins->isGamePlaying; }, 120)) << "the pilot pressed start";
  Bridge_Normal* crossing = Crossing(0, 0);
  const float cost = crossing->maxEnergy;
  // Round the island while the ball is too small; then onto the crossing with enough snow.
  bool looped = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (pilot->steering().plan() == RaceSteering::Plan::Loop) {
          looped = true;
          // The plan was made from the ball of the frame before, which grows a little since.
          EXPECT_LT(player->BallSize(), cost + RaceSteering::kSafetyMargin + 0.05f);
        }
        return player->_isInBridge;
      },
      60 * 40));
  EXPECT_TRUE(looped);
  EXPECT_GE(player->BallSize(), cost + 0.4f) << "enough to pay for the whole deck";
  ASSERT_TRUE(RunUntil([&] { return player->curStage == 1; }, 60 * 10));
  EXPECT_TRUE(player->objSnow->gameObject()->activeSelf()) << "the ball survived the crossing";
  EXPECT_FLOAT_EQ(crossing->curScale, crossing->maxScale);
}

TEST_F(Pilot, RunsToTheFinishFromTheEndIsland) {
  ASSERT_TRUE(RunUntil([] { return GameManager::ins->isGamePlaying; }, 120));
  player->SetStage(2);
  Teleport(*player, EndIsland()->transform()->position() + glm::vec3(-2, 0, 0.5f));
  ASSERT_TRUE(RunUntil([&] { return player->_isEndGame; }, 120));
  EXPECT_EQ(pilot->steering().plan(), RaceSteering::Plan::Finish);
  rt.Frame();
  EXPECT_EQ(pilot->steering().plan(), RaceSteering::Plan::Idle) << "lets go once the finish takes over";
}

}  // namespace
}  // namespace kelvora::test
