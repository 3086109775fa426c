#include <set>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include "game/racers/AIPlayer.h"
#include "game/racers/HumanName.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

TEST(BotSpeed, FollowsTheLevelIndex) {
  const std::pair<int, float> cases[] = {{0, 4}, {1, 5.5f}, {2, 6}, {3, 6}, {7, 6}, {40, 6}};
  for (const auto& [level, speed] : cases) EXPECT_FLOAT_EQ(AIPlayer::SpeedForLevel(level), speed) << "level " << level;
}

// A bot's speed over the last `frames` frames of its route, along the ground.
float MeasuredSpeed(engine::Runtime& rt, const CharacterBase& bot, int frames) {
  float travelled = 0;
  glm::vec3 last = bot.transform()->position();
  for (int i = 0; i < frames; ++i) {
    rt.Frame();
    const glm::vec3 now = bot.transform()->position();
    travelled += glm::length(glm::vec2(now.x - last.x, now.z - last.z));
    last = now;
  }
  return travelled / (float(frames) / 60);
}

class BotsAtLevel : public RaceFixture, public ::testing::WithParamInterface<std::pair<int, float>> {
 protected:
  int StoredLevel() const override { return GetParam().first; }
};

TEST_P(BotsAtLevel, RunTheirRoutesAtTheLevelsSpeed) {
  const float speed = GetParam().second;
  StartRace();
  AIPlayer* bot = bots[0];
  EXPECT_FLOAT_EQ(bot->_curSpeed, speed);
  // Standing for the 0.75 s start delay, then running its route.
  rt.RunFrames(Frames(0.7f));
  EXPECT_EQ(bot->_stage, CharacterStage::Idle);
  rt.RunFrames(Frames(0.2f));
  EXPECT_EQ(bot->_stage, CharacterStage::Run0);
  EXPECT_FLOAT_EQ(bot->_buffSpeed, 1);
  EXPECT_NEAR(MeasuredSpeed(rt, *bot, 30), speed, 0.05f * speed);
}

INSTANTIATE_TEST_SUITE_P(Levels, BotsAtLevel,
                         ::testing::Values(std::pair{0, 4.0f}, std::pair{1, 5.5f}, std::pair{2, 6.0f},
                                           std::pair{4, 6.0f}),
                         [](const auto& info) { return "Index" + std::to_string(info.param.first); });

// Names drawn one after another for the bots of one race, each told the names before it, never
// repeat while the list has enough; over many seeds, so every draw that would repeat is met.
TEST(BotNames, DrawnForOneRaceNeverRepeatWhileTheListHasEnough) {
  ListName list;
  for (const char* n : {"Ada", "Bo", "Cy", "Di"}) list.listBotInfo.push_back({n, ""});
  engine::Random random;
  engine::Random::BindGlobal(&random);
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    random.Seed(seed);
    std::vector<std::string> taken;
    for (size_t i = 0; i < list.listBotInfo.size(); ++i) taken.push_back(list.GetRandomName(taken));
    EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).size(), taken.size()) << "seed " << seed;
    // Every name taken: a repeat, not an empty name.
    EXPECT_FALSE(list.GetRandomName(taken).empty());
  }
  engine::Random::BindGlobal(nullptr);
  EXPECT_EQ(ListName{}.GetRandomName({"Ada"}), "");
}

using Bots = RaceFixture;

TEST_F(Bots, TakeTheLanesInTurnAndANameFromTheList) {
  const HumanName* names = GameManager::ins->humanName.get()->prototype()->GetComponent<HumanName>();
  ASSERT_TRUE(names);
  std::set<std::string> known;
  for (const Name& n : names->info.listBotInfo) known.insert(n.name);
  EXPECT_GE(known.size(), 30u);
  for (size_t i = 0; i < bots.size(); ++i) {
    EXPECT_EQ(bots[i]->idCharacter, int(i) + 1);
    EXPECT_EQ(bots[i]->curStage, 0);
    EXPECT_EQ(bots[i]->_stage, CharacterStage::Idle);
    EXPECT_TRUE(known.count(bots[i]->txtName->text)) << bots[i]->txtName->text;
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(bots[i]->txtName->text, bots[j]->txtName->text) << "bots " << j << " and " << i;
    EXPECT_EQ(bots[i]->mesh->material, MapManager::ins->listMaterial[i + 1]);
  }
  // Before the race a bot neither moves nor grows a ball.
  const glm::vec3 at = bots[0]->transform()->position();
  rt.RunFrames(120);
  EXPECT_LT(glm::distance(bots[0]->transform()->position(), at), 0.05f);
  EXPECT_FALSE(bots[0]->objSnow->gameObject()->activeSelf());
}

TEST_F(Bots, BehindThePlayerRunOneAndAHalfTimesAsFastAndGrowTwiceAsFast) {
  // The player is already on island 1 when the bots plan their first route.
  player->SetStage(1);
  Teleport(*player, Island(1)->transform()->position() + glm::vec3(-2.25f, 0, 4));
  StartRace();
  rt.RunFrames(Frames(0.9f));
  AIPlayer* bot = bots[0];
  ASSERT_TRUE(bot->CheckPlayerBehind());
  EXPECT_FLOAT_EQ(bot->_buffSpeed, 1.5f);
  EXPECT_NEAR(MeasuredSpeed(rt, *bot, 30), 1.5f * bot->_curSpeed, 0.05f * 1.5f * bot->_curSpeed);
  ASSERT_TRUE(RunUntil([&] { return bot->objSnow->gameObject()->activeSelf(); }));
  EXPECT_FLOAT_EQ(bot->_buffSnowSpeed, 2);
  rt.Frame();
  EXPECT_NEAR(bot->BallSize(), bot->_timeRun * bot->speedSnow * 2 + 1, 0.05f);
  // The player's own growth never doubles.
  EXPECT_FALSE(player->CheckPlayerBehind());
}

TEST_F(Bots, OnThePlayersIslandPlanAtTheirOwnPace) {
  // Once the bot stands on the player's island, its next route has no head start.
  AIPlayer* bot = bots[0];
  player->SetStage(1);
  bot->SetStage(1);
  Teleport(*bot, Island(1)->transform()->position() + glm::vec3(-6.75f, 0, 3));
  StartRace();
  rt.RunFrames(Frames(0.9f));
  EXPECT_FALSE(bot->CheckPlayerBehind());
  EXPECT_FLOAT_EQ(bot->_buffSpeed, 1);
  EXPECT_FLOAT_EQ(bot->_buffSnowSpeed, 1);
}

// A bot whose ball runs out halfway across turns back, walks to the entrance at its own pace
// (even when it trails the player and went out at one and a half times that), and loops the
// island again before it tries once more.
TEST_F(Bots, WhoseBallRunsOutOnACrossingWalkBackAndLoopAgain) {
  AIPlayer* bot = bots[0];
  bot->speedSnow = 0.06f;  // too little snow for the whole deck, even growing twice as fast
  player->SetStage(1);
  Teleport(*player, Island(1)->transform()->position() + glm::vec3(-2.25f, 0, 4));
  StartRace();
  Bridge_Normal* crossing = Crossing(0, bot->idCharacter);
  const glm::vec3 entrance = crossing->transform()->position() - glm::vec3(0, 0, 1);
  ASSERT_TRUE(RunUntil([&] { return bot->_isMoveUp && bot->_isInBridge; }, 3000));
  EXPECT_FLOAT_EQ(bot->_buffSpeed, 1.5f);
  ASSERT_TRUE(RunUntil([&] { return !bot->objSnow->gameObject()->activeSelf(); }, 600)) << "the ball broke";
  EXPECT_FALSE(bot->_isMoveUp);
  const float deckLeft = crossing->curScale;
  EXPECT_GT(deckLeft, 0);
  EXPECT_LT(deckLeft, crossing->maxScale);

  // Back to the entrance, at the bot's own speed on a plain crossing.
  rt.Frame();
  EXPECT_NEAR(MeasuredSpeed(rt, *bot, 10), bot->_curSpeed, 0.05f * bot->_curSpeed);
  ASSERT_TRUE(RunUntil([&] { return glm::distance(bot->transform()->position(), entrance) < 0.05f; }, 600));
  EXPECT_EQ(bot->curStage, 0);
  // Then round the island again: away from the entrance, without a ball for now.
  rt.RunFrames(Frames(1.5f));
  EXPECT_GT(glm::distance(bot->transform()->position(), entrance), 2);
  EXPECT_FALSE(bot->_isMoveUp);
  EXPECT_FALSE(bot->_isInBridge);
  EXPECT_FLOAT_EQ(crossing->curScale, deckLeft);
}

TEST_F(Bots, ReachingACrossingWithoutABallTurnBackAtTheFirstPayment) {
  AIPlayer* bot = bots[0];
  bot->speedSnow = 0.0001f;
  bot->timeCreateSnow = 1000;  // never makes a ball
  StartRace();
  ASSERT_TRUE(RunUntil([&] { return bot->_isMoveUp && bot->_isInBridge; }, 3000));
  ASSERT_TRUE(RunUntil([&] { return !bot->_isMoveUp; }, 10));
  EXPECT_FLOAT_EQ(Crossing(0, bot->idCharacter)->curScale, 0);
}

TEST_F(Bots, AtTheFinishDecideTheRaceOnlyWhileItIsOn) {
  AIPlayer* bot = bots[0];
  const glm::vec3 finish = EndIsland()->transform()->position() + glm::vec3(bot->transform()->position().x, 0, 3);
  // Before the race: nothing.
  Teleport(*bot, finish);
  rt.RunFrames(3);
  EXPECT_FALSE(bot->_isEndGame);
  Teleport(*bot, glm::vec3(-6.75f, 0, 0));
  rt.RunFrames(3);
  // During the race: the bot wins and the level controller hears of it.
  StartRace();
  ASSERT_TRUE(OverlayShown());
  engine::Tween::KillAll(bot->transform());
  Teleport(*bot, finish);
  rt.RunFrames(3);
  EXPECT_TRUE(bot->_isEndGame);
  EXPECT_FALSE(OverlayShown());
  // After the race is decided, another bot's touch changes nothing.
  GameManager::ins->isGamePlaying = false;
  AIPlayer* late = bots[1];
  engine::Tween::KillAll(late->transform());
  Teleport(*late, finish + glm::vec3(2, 0, 0));
  rt.RunFrames(3);
  EXPECT_FALSE(late->_isEndGame);
}

TEST_F(Bots, KnockedDownStandUpAfterTwoAndAQuarterSecondsAndSetOffAgain) {
  StartRace();
  rt.RunFrames(Frames(2));
  AIPlayer* bot = bots[0];
  bot->_timeRun = 5;
  rt.Frame();
  ASSERT_TRUE(bot->objSnow->gameObject()->activeSelf());
  const int stage = bot->curStage;
  bot->GetHit(player->transform(), false);
  EXPECT_EQ(bot->_stage, CharacterStage::Die);
  EXPECT_FALSE(bot->objSnow->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(bot->transRotate->localPosition().y, 0.3f);
  const glm::vec3 at = bot->transform()->position();
  // A second hit while down changes nothing; the bot lies still.
  bot->GetHit(player->transform(), false);
  rt.RunFrames(Frames(2.2f));
  EXPECT_EQ(bot->_stage, CharacterStage::Die);
  EXPECT_LT(glm::distance(bot->transform()->position(), at), 0.05f);
  rt.RunFrames(Frames(0.1f));
  EXPECT_EQ(bot->_stage, CharacterStage::Idle);
  EXPECT_FLOAT_EQ(bot->transRotate->localPosition().y, 0);
  EXPECT_EQ(bot->curStage, stage);
  EXPECT_FLOAT_EQ(bot->_timeRun, 0);
  rt.RunFrames(Frames(0.4f));
  EXPECT_EQ(bot->_stage, CharacterStage::Run0);
}

TEST_F(Bots, RidingAreNotHitAndIgnoreRouteRequests) {
  StartRace();
  rt.RunFrames(Frames(1));
  AIPlayer* bot = bots[0];
  bot->isCanHit = false;
  bot->GetHit(player->transform(), true);
  EXPECT_NE(bot->_stage, CharacterStage::Die);
  bot->isBlockControl = true;
  engine::Tween::KillAll(bot->transform());
  bot->ResetMove();
  EXPECT_EQ(engine::Tween::CountOf(bot->gameObject()), 0);
  bot->isBlockControl = false;
  bot->ResetMove();
  EXPECT_GT(engine::Tween::CountOf(bot->gameObject()), 0);
}

}  // namespace
}  // namespace kelvora::test

namespace kelvora::test {
namespace {

class BotsOnIce : public RaceFixture, public ::testing::WithParamInterface<std::pair<const char*, float>> {
 protected:
  std::string Plan() const override {
    return std::string(R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": ")") + GetParam().first +
           R"("}, {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})";
  }
};

// The walk across (and back) is quicker on Ice and Ice_Auto; the island part of the route is not.
TEST_P(BotsOnIce, CrossAtTheirKindsPace) {
  AIPlayer* bot = bots[0];
  bot->_timeRun = 30;  // a full ball from the start: no breaks on the way
  StartRace();
  rt.RunFrames(Frames(1));
  EXPECT_NEAR(MeasuredSpeed(rt, *bot, 20), bot->_curSpeed, 0.05f * bot->_curSpeed);
  ASSERT_TRUE(RunUntil([&] { return bot->_isMoveUp && bot->_isInBridge; }, 3000));
  rt.RunFrames(5);
  const float expected = bot->_curSpeed * GetParam().second;
  EXPECT_NEAR(MeasuredSpeed(rt, *bot, 20), expected, 0.05f * expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BotsOnIce,
                         ::testing::Values(std::pair{"Ice", 1.2f}, std::pair{"Ice_Auto", 1.2f},
                                           std::pair{"Normal_Stair", 1.0f}, std::pair{"Lava", 1.0f}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
}  // namespace kelvora::test
