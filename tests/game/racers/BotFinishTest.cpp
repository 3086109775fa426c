#include <vector>

#include "engine/scene/World.h"
#include "game/crossings/Bridge_Elevator.h"
#include "game/maps/IsLandManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/AIPlayer.h"
#include "tests/game/level/ShippedGameFixture.h"

namespace kelvora::test {
namespace {

// The shipped game on a first level whose last gap ends with an elevator: it carries the bots
// up onto the end island, short of the finish line. The player stands still, so the level must
// end with a bot's win.
class BotsAfterALastElevator : public ShippedGameFixture {
 protected:
  void SetUp() override {
    UseMap("maps/Map_0", R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"},
        {"typeElement": "Bridge", "typeBridge": "Elevator"}, {"typeElement": "EndGame"})");
    BootAndStart(0);
  }
  std::vector<AIPlayer*> Bots() {
    std::vector<AIPlayer*> bots;
    world().FindObjectsOfType<AIPlayer>(bots);
    return bots;
  }
};

TEST_F(BotsAfterALastElevator, WalkOnToTheFinishAndWinTheLevel) {
  const int endStage = int(MapManager::ins->listIsland.size()) - 1;
  IsLandManager* end = MapManager::ins->listIsland.back().get();
  ASSERT_TRUE(end && end->FindFinish());
  // The first bot that an elevator puts down on the end island.
  AIPlayer* first = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (AIPlayer* b : Bots())
          if (b->curStage == endStage && !b->isBlockControl) first = b;
        return first != nullptr;
      },
      Frames(150)))
      << "no bot rode its elevator";
  const float finishZ = end->FindFinish()->transform()->position().z;
  EXPECT_LT(first->transform()->position().z, finishZ - 2) << "the ride ends short of the finish";

  // Walking on at its level's pace it crosses the line in well under two seconds.
  ASSERT_TRUE(RunUntil([&] { return first->_isEndGame; }, Frames(2))) << "the bot stands short of the finish";
  EXPECT_FALSE(GameManager::ins->isGamePlaying) << "the race is decided";
  EXPECT_EQ(rt.settings().GetInt(GameManager::LEVEL_KEY, -1), 0) << "a loss: the level is played again";
}

}  // namespace
}  // namespace kelvora::test
