#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/autoplay/AutoPilot.h"
#include "game/profile/DataManager.h"
#include "game/racers/ScoreWin.h"
#include "game/racers/SnowBall.h"

#include "tests/engine/core/TraceFile.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// The trace's records of knock-downs and of the kick's score, as tools outside read them.
class TraceRecords : public RaceFixture {
 protected:
  // Tests run in parallel processes: each keeps its trace in a folder of its own.
  engine::test::TempFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in order of
  // declaration.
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
  // Three contacts but two records: the second contact with bots[0] adds none.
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

// Two balls of one size: both owners go down, and each knock-down is traced once.
TEST_F(TraceRecords, EqualBallsDownBothOwnersAndTraceEach) {
  StartRace();
  GiveBall(*player, 4);
  GiveBall(*bots[0], 4);
  SnowBall* playerBall = player->objSnowRotate->gameObject()->GetComponent<SnowBall>();
  SnowBall* botBall = bots[0]->objSnowRotate->gameObject()->GetComponent<SnowBall>();
  playerBall->OnTriggerEnter(botBall->GetComponent<engine::Collider>());
  EXPECT_EQ(player->_stage, CharacterStage::Die);
  EXPECT_EQ(bots[0]->_stage, CharacterStage::Die);
  const auto hits = Records("hit");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NE(hits[0]["racer"], hits[1]["racer"]);
}

// A played session, the pilot at the stick for two levels over a few seeds: every time a racer
// is seen going down, the trace holds one `hit` record for it, and no other.
TEST(TraceOfASession, HoldsOneHitForEveryKnockDownSeen) {
  engine::Log::SetEcho(false);
  int seen = 0;
  for (uint64_t seed : {1, 2, 3}) {
    engine::test::TraceFile trace;
    engine::Runtime rt({.headless = true, .seed = seed});
    services::ServiceHub::Install(rt, std::move(services::MakeFakeServices(rt.mainThread()).set));
    int ended = 0;
    AutoPilot::Install(rt, {.levels = 2, .maxRaceSeconds = 300}, [&](const LevelResult&) { ++ended; });
    rt.world().LoadScene(0);
    std::map<int, int> downs;                  // lane -> knock-downs seen
    std::map<const CharacterBase*, bool> was;  // racer -> down at the last frame
    std::vector<CharacterBase*> racers;
    for (int frame = 0; frame < 60 * 600 && ended < 2 && !rt.quitRequested(); ++frame) {
      rt.Frame();
      racers.clear();
      rt.world().FindObjectsOfType<CharacterBase>(racers);
      std::map<const CharacterBase*, bool> now;
      for (const CharacterBase* r : racers) {
        const bool down = r->_stage == CharacterStage::Die;
        if (down && !was[r]) ++downs[r->idCharacter];
        now[r] = down;
      }
      was = std::move(now);
    }
    EXPECT_EQ(ended, 2) << "seed " << seed;
    std::map<int, int> traced;
    for (const auto& h : trace.Records("hit")) ++traced[h["racer"].get<int>()];
    EXPECT_EQ(traced, downs) << "seed " << seed;
    for (const auto& [lane, n] : downs) seen += n;
  }
  EXPECT_GT(seen, 5) << "the sessions knocked racers down";
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace kelvora::test
