#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Trace.h"
#include "game/profile/DataManager.h"
#include "game/racers/ScoreWin.h"
#include "game/racers/SnowBall.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// The trace's records of knock-downs and of the kick's score, as tools outside read them.
class TraceRecords : public RaceFixture {
 protected:
  // Tests run in parallel processes: each keeps its trace in a folder of its own.
  engine::test::TempFolder folder;
  std::string path = folder.path("race_records.jsonl");
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(engine::Trace::Open(path));
  }
  void TearDown() override {
    engine::Trace::Close();
    std::filesystem::remove(path);
    RaceFixture::TearDown();
  }
  std::vector<nlohmann::json> Records(const std::string& ev) {
    engine::Trace::Close();
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      if (j["ev"] == ev) out.push_back(j);
    }
    return out;
  }
};

TEST_F(TraceRecords, AKnockDownIsTracedOnceForWhoeverWentDown) {
  StartRace();
  GiveBall(*player, 5);
  GiveBall(*bots[0], 2);
  SnowBall* playerBall = player->objSnowRotate->gameObject()->GetComponent<SnowBall>();
  SnowBall* botBall = bots[1]->objSnowRotate->gameObject()->GetComponent<SnowBall>();
  GiveBall(*bots[1], 8);
  playerBall->OnTriggerEnter(bots[0]->GetComponent<engine::Collider>());  // bot 1 goes down
  playerBall->OnTriggerEnter(bots[0]->GetComponent<engine::Collider>());  // already down: nothing
  GiveBall(*player, 5);
  botBall->OnTriggerEnter(player->GetComponent<engine::Collider>());  // the player goes down
  const auto hits = Records("hit");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]["racer"], bots[0]->idCharacter);
  EXPECT_EQ(hits[1]["racer"], 0);
}

TEST_F(TraceRecords, TheKickTracesItsZoneAndTheCoinsItAdds) {
  ASSERT_NE(DataManager::ins.get(), nullptr) << "the shipped game keeps a DataManager";
  ScoreWin::score = 0;
  StartRace();
  rt.Frame();
  player->SetStage(1);
  Teleport(*player, EndIsland()->transform()->position() + glm::vec3(0, 0, 0.5f));
  player->speedSnow = 1e-4f;
  player->_timeRun = (4.2f - 1) / player->speedSnow;
  Steer(0, 1);
  ASSERT_TRUE(RunUntil([&] { return player->_isEndGame; }, 120));
  Steer(0, 0);
  ASSERT_TRUE(RunUntil([&] { return !OverlayShown(); }, 60 * 20));
  const auto scores = Records("score");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0]["zone"], ScoreWin::score);
  EXPECT_EQ(scores[0]["coins"], 100 * ScoreWin::score);
  EXPECT_GT(ScoreWin::score, 0);
}

}  // namespace
}  // namespace kelvora::test
