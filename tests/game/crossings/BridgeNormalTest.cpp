#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Trace.h"

#include "game/crossings/Bridge_Normal.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/game/racers/RacerFixture.h"

namespace kelvora::test {
namespace {

// The plain snow-filled crossing, played through the real frame loop with the keys.
class NormalCrossing : public RacerFixture {
 protected:
  float LaneX() { return MyCrossing()->transform()->position().x; }

  // Walks up the lane until the racer is on the crossing.
  void EnterCrossing() {
    GoToX(LaneX());
    Steer(0, 1);
    ASSERT_TRUE(RunUntil([&] { return player->_isInBridge; }));
  }

  // The other lanes' crossings out of island 0 never took the player (their bots use them).
  void ExpectOtherLanesUntouched() {
    for (int lane = 1; lane < MapManager::ins->numPlayer; ++lane) {
      Bridge_Normal* other = Crossing(0, lane);
      ASSERT_TRUE(other);
      EXPECT_NE(other->_characterConnect.get(), player) << "lane " << lane;
    }
  }
};

TEST_F(NormalCrossing, ARunAroundTheIslandPaysForTheWholeDeckAndReachesStageOne) {
  Bridge_Normal* bridge = MyCrossing();
  ASSERT_TRUE(bridge);
  ASSERT_FLOAT_EQ(bridge->_maxSize, 10);
  ASSERT_FLOAT_EQ(bridge->ratioConvert, bridge->maxEnergy / 10);

  GrowBallTo(5);
  EnterCrossing();
  EXPECT_FLOAT_EQ(Pos().x, LaneX());  // centred on the lane
  // The ball before the first payment: the step that put the racer on the deck may already
  // have taken some, depending on where the run came from.
  const float ballAtEntry = player->BallSize() + bridge->curScale * bridge->ratioConvert;

  // Every frame on the deck the ball has paid exactly the deck's length so far at the
  // crossing's rate, and the deck shows that length.
  int frames = 0;
  while (player->_isInBridge && frames++ < 600) {
    rt.Frame();
    if (!player->_isInBridge) break;
    EXPECT_NEAR(ballAtEntry - player->BallSize(), bridge->curScale * bridge->ratioConvert, 1e-3f);
    if (bridge->curScale > 0) {
      const glm::vec3 deck = bridge->objLand->transform()->localScale();
      EXPECT_FLOAT_EQ(deck.z, bridge->curScale);
      EXPECT_FLOAT_EQ(deck.x, 1);
      EXPECT_FLOAT_EQ(deck.y, 1);
    }
    EXPECT_EQ(player->curStage, 0);
  }
  ASSERT_FALSE(player->_isInBridge);

  EXPECT_EQ(player->curStage, 1);
  EXPECT_EQ(player->_mainIsland.get(), MapManager::ins->listIsland[1].get());
  EXPECT_FLOAT_EQ(bridge->curScale, 10);
  // Paid in full: the whole deck cost maxEnergy.
  EXPECT_NEAR(ballAtEntry - player->_tmpScale, bridge->maxEnergy, 1e-3f);
  // Done: both colliders are off, so nothing more happens on it.
  EXPECT_FALSE(bridge->GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(bridge->objLand->transform()->GetChild(0)->gameObject()->GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(bridge->_isTrigger);
  EXPECT_GT(Pos().z, bridge->endPos->transform()->position().z);
  ExpectOtherLanesUntouched();
}

TEST_F(NormalCrossing, ARunStraightAtItRunsOutOfSnowAndTheRacerCanComeBack) {
  Bridge_Normal* bridge = MyCrossing();
  EnterCrossing();
  ASSERT_LT(player->BallSize(), bridge->maxEnergy);  // straight from the start: too small a ball

  // The ball runs out part-way; the deck stops there and the racer with it.
  ASSERT_TRUE(RunUntil([&] { return !player->objSnow->gameObject()->activeSelf(); }));
  rt.RunFrames(2);
  const float stoppedAt = bridge->curScale;
  ASSERT_GT(stoppedAt, 1);
  ASSERT_LT(stoppedAt, 10);
  rt.RunFrames(90);  // still pushing forward
  EXPECT_FLOAT_EQ(bridge->curScale, stoppedAt);
  EXPECT_LT(Pos().z, bridge->transform()->position().z + stoppedAt);
  EXPECT_TRUE(player->_isInBridge);
  EXPECT_EQ(player->curStage, 0);

  // Back onto the island: the crossing lets go and stays usable.
  Steer(0, -1);
  ASSERT_TRUE(RunUntil([&] { return !player->_isInBridge; }));
  EXPECT_EQ(player->curStage, 0);
  EXPECT_FALSE(bridge->_isTrigger);
  EXPECT_TRUE(bridge->GetComponent<engine::Collider>()->enabled());
  EXPECT_FLOAT_EQ(bridge->curScale, stoppedAt);
  rt.Frame();
  EXPECT_NE(player->_stage, CharacterStage::Die);

  // A run around the island and back: only the length beyond the old tip is paid.
  GrowBallTo(5);
  EnterCrossing();
  const float ballAtEntry = player->BallSize();
  ASSERT_TRUE(RunUntil([&] { return player->curStage == 1; }));
  EXPECT_NEAR(ballAtEntry - player->_tmpScale, (10 - stoppedAt) * bridge->ratioConvert, 1e-3f);
  ExpectOtherLanesUntouched();
}

TEST_F(NormalCrossing, AnotherLanesCrossingIgnoresThePlayer) {
  // Up the island, clear of the animal that comes out at the origin 3 s into the level.
  player->transform()->setPosition(Pos() + glm::vec3(0, 0, 5));
  GrowBallTo(5);
  // The lane next to ours, and up to the island's edge inside its volume.
  Bridge_Normal* other = nullptr;
  for (int lane = 1; lane < MapManager::ins->numPlayer && !other; ++lane)
    if (std::abs(Crossing(0, lane)->transform()->position().x - LaneX()) < 5) other = Crossing(0, lane);
  ASSERT_TRUE(other);
  GoToX(other->transform()->position().x);
  const float x = Pos().x;
  Run(0, 1, 150);
  EXPECT_GT(Pos().z, other->transform()->position().z - 1.5f);  // well inside its volume
  EXPECT_FALSE(player->_isInBridge);
  EXPECT_FLOAT_EQ(Pos().x, x);  // not pulled onto that lane
  EXPECT_EQ(player->curStage, 0);
  ExpectOtherLanesUntouched();
  EXPECT_FLOAT_EQ(MyCrossing()->curScale, 0);
}

TEST_F(NormalCrossing, ABotLanesDeckLeavesTheGroundLayerAfterASecond) {
  const int ground = engine::Layers::NameToLayer("Ground");
  const int fallback = engine::Layers::NameToLayer("Default");
  engine::GameObject* mine = MyCrossing()->objLand.get();
  engine::GameObject* bots = Crossing(0, 1)->objLand.get();
  ASSERT_EQ(bots->layer(), ground);  // as the template gives it, until the delay is over
  rt.RunFrames(60);
  EXPECT_EQ(bots->layer(), fallback);
  EXPECT_EQ(bots->transform()->GetChild(0)->gameObject()->layer(), fallback);
  EXPECT_EQ(mine->layer(), ground);
  EXPECT_EQ(mine->transform()->GetChild(0)->gameObject()->layer(), ground);
}

// Reads the trace lines of one kind about the player (lane 0).
std::vector<std::string> PlayerTraceLines(const std::string& path, const std::string& ev) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos && line.find("\"racer\":0") != std::string::npos)
      out.push_back(line);
  return out;
}

TEST_F(NormalCrossing, WritesStageAndBallBreakTraceRecords) {
  engine::test::TempFolder folder;  // tests run in parallel processes
  const std::string path = folder.path("racer_trace.jsonl");
  ASSERT_TRUE(engine::Trace::Open(path));
  EnterCrossing();
  ASSERT_TRUE(RunUntil([&] { return !player->objSnow->gameObject()->activeSelf(); }));
  Steer(0, -1);
  ASSERT_TRUE(RunUntil([&] { return !player->_isInBridge; }));
  GrowBallTo(5);
  EnterCrossing();
  ASSERT_TRUE(RunUntil([&] { return player->curStage == 1; }));
  engine::Trace::Close();

  const auto stages = PlayerTraceLines(path, "stage");
  ASSERT_EQ(stages.size(), 1u);
  EXPECT_NE(stages[0].find("\"racer\":0"), std::string::npos) << stages[0];
  EXPECT_NE(stages[0].find("\"stage\":1"), std::string::npos) << stages[0];
  // One break where the deck ran out of snow; a bot that knocks the player down on the island
  // breaks the ball as well, with its own hit record.
  const auto breaks = PlayerTraceLines(path, "ball_break");
  ASSERT_EQ(breaks.size(), 1u + PlayerTraceLines(path, "hit").size());
  EXPECT_NE(breaks[0].find("\"racer\":0"), std::string::npos) << breaks[0];
  EXPECT_NE(breaks[0].find("\"size\":"), std::string::npos) << breaks[0];
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace kelvora::test
