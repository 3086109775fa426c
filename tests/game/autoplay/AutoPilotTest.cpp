#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>

#include "game/autoplay/AutoPilot.h"
#include "game/autoplay/TraceSnapshot.h"
#include "game/racers/ScoreWin.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/game/autoplay/AutoplayFixture.h"
#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

TEST(LevelResult, IsTheAutoplayResultLine) {
  LevelResult r{
      .level = 3, .win = true, .winner = 0, .score = 6, .coins = 1600, .game_seconds = 41.254, .frames = 2475};
  EXPECT_EQ(r.ToJsonLine(),
            R"({"level":3,"result":"win","winner":0,"score":6,"coins":1600,"game_seconds":41.25,"frames":2475})");
  r.win = false;
  r.winner = 2;
  r.score = 0;
  EXPECT_EQ(nlohmann::json::parse(r.ToJsonLine())["result"], "loss");
}

// The whole game from the loading screen, for every level index the first maps and the grammar
// give: the pilot presses start, races, and every race is decided well within 3 minutes.
class AutoplayLevel : public ::testing::TestWithParam<int> {};

// The coins the player picked up during the run, by the trace's counted pickups.
int PickedUpCoins(const std::string& trace) {
  std::ifstream in(trace);
  int sum = 0;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json r = nlohmann::json::parse(line);
    // On a const json, operator[] needs the key to exist, so "ev" is tested first and only coin
    // records are asked for "event". "counted" may be absent and then reads as false.
    if (r["ev"] == "coin" && r["event"] == "collect" && r.value("counted", false)) sum += r["value"].get<int>();
  }
  return sum;
}

// The rewarded ads shown during the run: one per booster question the pilot answered.
int RewardedShows(const std::string& trace) {
  std::ifstream in(trace);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json r = nlohmann::json::parse(line);
    if (r["ev"] == "ad" && r["format"] == "rewarded" && r["action"] == "show") ++n;
  }
  return n;
}

TEST_P(AutoplayLevel, PlaysFromStartToTheDecision) {
  ScoreWin::score = 0;
  AutoplayRun run;
  engine::test::TempFolder folder;
  ASSERT_TRUE(run.Play(GetParam(), 5, 400, 1, folder.path("trace.jsonl"))) << "undecided";
  const LevelResult& r = *run.result;
  const int picked = PickedUpCoins(folder.path("trace.jsonl"));
  EXPECT_EQ(r.level, GetParam());
  EXPECT_LT(r.game_seconds, 180);
  EXPECT_GT(r.frames, 0u);
  // Game time runs with the frames, but stands still while the pilot reads a booster's question
  // (under a second each; the ads themselves close at once here).
  const double frozen = RewardedShows(folder.path("trace.jsonl")) * 1.0;
  EXPECT_LE(r.game_seconds, double(r.frames) / 60 + 0.05);
  EXPECT_GE(r.game_seconds, double(r.frames) / 60 - frozen - 0.05);
  if (r.win) {
    EXPECT_EQ(r.winner, 0);
    EXPECT_GE(r.score, 1);
    EXPECT_LE(r.score, 10);
    EXPECT_EQ(r.coins, 100 * r.score + picked) << "a fresh profile earns the kick's coins and the ones picked up";
  } else {
    EXPECT_GE(r.winner, 1);
    EXPECT_LE(r.winner, 3);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.coins, picked) << "a loss keeps only the coins picked up";
  }
  EXPECT_EQ(run.pilot->levelsEnded(), 1);
  EXPECT_TRUE(run.rt->quitRequested());
  EXPECT_EQ(GameManager::ins->level, GetParam() + (r.win ? 1 : 0)) << "the end of the level moved the level on";
}

// Range leaves out its end, which gives level indices 0 to 6.
INSTANTIATE_TEST_SUITE_P(Index, AutoplayLevel, ::testing::Range(0, 7));

using Snapshot = RaceFixture;

TEST_F(Snapshot, ListsEveryRacerInLaneOrder) {
  StartRace();
  rt.RunFrames(120);
  TraceSnapshot writer(10);
  const nlohmann::json racers = nlohmann::json::parse(writer.Compose(rt));
  ASSERT_EQ(racers.size(), 4u);
  for (size_t i = 0; i < racers.size(); ++i) {
    const nlohmann::json& r = racers[i];
    EXPECT_EQ(r["id"], int(i));
    // Id 0 is the player and id i is bots[i - 1].
    CharacterBase& racer = i == 0 ? static_cast<CharacterBase&>(*player) : *bots[i - 1];
    const glm::vec3 p = racer.transform()->position();
    EXPECT_NEAR(r["pos"][0].get<float>(), p.x, 1e-3f);
    EXPECT_NEAR(r["pos"][2].get<float>(), p.z, 1e-3f);
    EXPECT_EQ(r["curStage"], racer.curStage);
    EXPECT_EQ(r["state"], engine::EnumNames<CharacterStage>::names[size_t(racer._stage)]);
    EXPECT_NEAR(r["ball"].get<float>(), racer.BallSize(), 1e-4f);
    EXPECT_EQ(r["inBridge"], racer._isInBridge);
  }
}

}  // namespace
}  // namespace kelvora::test

namespace kelvora::test {
namespace {

// Several levels in a row: the end of each level leads to the next through the screens.
TEST(AutoplayLevels, PlaysOneAfterTheOther) {
  AutoplayRun run;
  ASSERT_TRUE(run.Play(0, 9, 400, 3));
  ASSERT_EQ(run.results.size(), 3u);
  // With a win, a loss and a win the levels would be 0, 1 and 1.
  int expected = 0;
  for (const LevelResult& r : run.results) {
    EXPECT_EQ(r.level, expected) << "a win moves on to the next level, a loss plays it again";
    if (r.win) ++expected;
  }
}

}  // namespace
}  // namespace kelvora::test
