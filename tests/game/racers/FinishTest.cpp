#include <algorithm>
#include <vector>

#include "engine/physics/BoxCollider.h"

#include "game/foundation/StoredKeys.h"
#include "game/profile/DataManager.h"
#include "game/racers/ScoreWin.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// The player at the finish of a one-crossing map: it stands on the end island just before the
// finish line and runs into it; the kick follows by itself.
class Finish : public RaceFixture {
 protected:
  std::string Plan() const override {
    return R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})";
  }

  DataManager* data = nullptr;
  int coinsBefore = 0;
  float kickedBall = 0;  // ball size when it left the kick point
  int stopFrame = -1;    // first frame the kicked ball stood still
  int endFrame = -1;     // frame the level controller was told the result
  glm::vec3 stopAt{0};

  void SetUp() override {
    RaceFixture::SetUp();
    // The shipped game's own profile keeper, which came with the Loading scene.
    data = DataManager::ins.get();
    ASSERT_NE(data, nullptr) << "the shipped game keeps a DataManager";
    coinsBefore = data->playerData.coinCollected;
    ScoreWin::score = 0;
  }

  // Runs up to the finish with a ball that will be `size` when kicked (no growth on the walk).
  void RunIn(float size) {
    StartRace();
    rt.RunFrames(2);
    player->SetStage(1);
    Teleport(*player, EndIsland()->transform()->position() + glm::vec3(0, 0, 0.5f));
    player->speedSnow = 1e-4f;
    player->_timeRun = (size - 1) / player->speedSnow;
    Steer(0, 1);
    ASSERT_TRUE(RunUntil([&] { return player->_isEndGame; }, 120));
    Steer(0, 0);
  }

  // Plays the kick to the end: records when the ball stops and when the result is given.
  void PlayKick() {
    int frame = 0;
    glm::vec3 last{0};
    ASSERT_TRUE(RunUntil(
        [&] {
          ++frame;
          if (!kickedBall && player->_kickCarrier) kickedBall = player->BallSize();
          if (player->_kickCarrier) {
            const glm::vec3 at = player->_kickCarrier->position();
            if (stopFrame < 0 && kickedBall && player->BallSize() <= 1.5f && at == last) {
              stopFrame = frame - 1;
              stopAt = player->objSnow->position();
            }
            last = at;
          }
          if (endFrame < 0 && !OverlayShown()) endFrame = frame;
          return endFrame >= 0;
        },
        60 * 30));
  }

  // The last zone a ball rolling along +z to `ball` (radius `radius`) has entered, from the
  // zones' volumes: the farthest whose near edge it reached.
  int LastZoneReached(const glm::vec3& ball, float radius) {
    std::vector<ScoreWin*> zones;
    world().FindObjectsOfType<ScoreWin>(zones);
    int found = 0;
    float farthest = -1e9f;
    for (ScoreWin* zone : zones) {
      const auto* box = zone->GetComponent<engine::BoxCollider>();
      const float nearEdge = zone->transform()->TransformPoint(box->center).z - box->size.z / 2;
      if (ball.z + radius >= nearEdge && nearEdge > farthest) {
        farthest = nearEdge;
        found = zone->curScore;
      }
    }
    return found;
  }

  std::vector<engine::GameObject*> Fireworks() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : world().roots(1))
      if (root->name().find("Firework") != std::string::npos && root->activeSelf()) out.push_back(root);
    return out;
  }
};

TEST_F(Finish, TheWalkToTheKickPointTakesThreeSecondsAndDecidesTheRace) {
  RunIn(5);
  EXPECT_EQ(player->curStage, 1) << "already on the end island";
  rt.Frame();
  EXPECT_FALSE(GameManager::ins->isGamePlaying);
  const glm::vec3 kickPoint = EndIsland()->listPos[0]->transform()->position();
  rt.RunFrames(Frames(1.5f));
  EXPECT_EQ(player->_stage, CharacterStage::Run0);
  EXPECT_GT(glm::distance(player->transform()->position(), kickPoint), 0.5f);
  rt.RunFrames(Frames(1.6f));
  EXPECT_LT(glm::distance(player->transform()->position(), kickPoint), 0.01f);
  EXPECT_EQ(player->_stage, CharacterStage::Idle);
  // A bot touching the finish meanwhile changes nothing.
  AIPlayer* bot = bots[0];
  engine::Tween::KillAll(bot->transform());
  Teleport(*bot, EndIsland()->transform()->position() + glm::vec3(-6.75f, 0, 3));
  rt.RunFrames(3);
  EXPECT_FALSE(bot->_isEndGame);
  EXPECT_TRUE(OverlayShown());
}

// From the set-up at the kick point to well into the kick, the ball moves smoothly: pushed half
// a metre forward, then carried down the lane, never jumping from one frame to the next (no
// snap back to the feet when the push ends, no hop onto the carrier when the kick starts).
TEST_F(Finish, TheBallMovesSmoothlyFromThePushIntoTheKick) {
  RunIn(8);
  ASSERT_TRUE(RunUntil([&] { return player->_stage == CharacterStage::Idle; }, Frames(4)));
  glm::vec3 last = player->objSnow->position();
  const glm::vec3 before = last;
  const float mostPerFrame = 10.0f / 60 + 0.02f;  // the carrier's 10 m/s, and a little
  int framesKicked = 0;
  for (int f = 0; f < Frames(3) && framesKicked < Frames(0.5f); ++f) {
    rt.Frame();
    const glm::vec3 at = player->objSnow->position();
    EXPECT_LE(glm::distance(at, last), mostPerFrame) << "the ball jumped at frame " << f;
    last = at;
    if (player->_kickCarrier) ++framesKicked;
  }
  EXPECT_GT(framesKicked, 0) << "the kick never came";
  EXPECT_GT(glm::distance(last, before), 1.0f) << "the ball went down the lane";
}

struct KickCase {
  float ball;
  int zone;
};

class Kick : public Finish, public ::testing::WithParamInterface<KickCase> {};

// The score is the value of the last zone the ball entered before it shrank to 1.5; a full ball
// reaches the top zone, a small one stops early.
TEST_P(Kick, ScoresTheZoneWhereTheBallStops) {
  const KickCase& c = GetParam();
  RunIn(c.ball);
  PlayKick();
  EXPECT_NEAR(kickedBall, c.ball, 0.01f);
  ASSERT_GE(stopFrame, 0);
  EXPECT_EQ(ScoreWin::score, c.zone);
  EXPECT_EQ(LastZoneReached(stopAt, 0.15f * 1.5f), c.zone);
  EXPECT_EQ(data->playerData.coinCollected - coinsBefore, 100 * c.zone);

  // The end of the level comes 2.5 s after the stop for a top score, 1 s otherwise.
  const float wait = c.zone == 10 ? 2.5f : 1.0f;
  EXPECT_NEAR(float(endFrame - stopFrame) / 60, wait, 0.05f);
  const bool top = c.zone == 10;
  EXPECT_EQ(EndIsland()->FireworkEnd->activeSelf(), top);
  const std::vector<engine::GameObject*> fireworks = Fireworks();
  if (top) {
    EXPECT_TRUE(fireworks.empty());
  } else {
    ASSERT_EQ(fireworks.size(), 2u);
    std::vector<float> xs;
    for (engine::GameObject* fx : fireworks) {
      const glm::vec3 p = fx->transform()->position();
      xs.push_back(p.x);
      EXPECT_NEAR(p.y, stopAt.y, 0.01f);
      EXPECT_NEAR(p.z, stopAt.z, 0.01f);
      EXPECT_FLOAT_EQ(fx->transform()->localScale().x, 6);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_FLOAT_EQ(xs[0], -1);
    EXPECT_FLOAT_EQ(xs[1], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Lane, Kick, ::testing::Values(KickCase{10, 10}, KickCase{6.1f, 6}, KickCase{3, 2}),
                         [](const auto& info) { return "Ball" + std::to_string(int(info.param.ball * 10)); });

TEST_F(Finish, ABallThatEntersNoZoneKeepsThePreviousScore) {
  ScoreWin::score = 7;
  RunIn(1.3f);
  PlayKick();
  EXPECT_EQ(ScoreWin::score, 7);
  EXPECT_EQ(data->playerData.coinCollected - coinsBefore, 700);
}

// The attribution event of a finished level, by the stored level index at the kick.
TEST(CompletedLevelEvent, NamesLevelsThreeToTen) {
  const std::pair<int, const char*> cases[] = {
      {0, ""},  {1, ""}, {2, "completed_level_3"}, {5, "completed_level_6"}, {9, "completed_level_10"},
      {10, ""}, {-1, ""}};
  for (const auto& [stored, name] : cases) EXPECT_EQ(CharacterBase::CompletedLevelEvent(stored), name) << stored;
}

class FinishEvent : public Finish, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(FinishEvent, GoesToAttributionForStoredLevelsTwoToNineOnly) {
  const auto [stored, byButton] = GetParam();
  rt.settings().SetInt(StoredKeys::LEVEL.name, stored);
  if (byButton) {
    StartRace();
    player->EngameButtonClick();
  } else {
    RunIn(4);
  }
  rt.RunFrames(Frames(3.3f));
  // Only the level events: the ad layer of the shipped Loading scene sends its own.
  std::vector<std::string> sent;
  for (const std::string& name : fakes.attribution->eventNames())
    if (name.rfind("completed_level_", 0) == 0) sent.push_back(name);
  const std::string expected = byButton ? "" : CharacterBase::CompletedLevelEvent(stored);
  if (expected.empty())
    EXPECT_TRUE(sent.empty());
  else
    EXPECT_EQ(sent, std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(Stored, FinishEvent,
                         ::testing::Values(std::pair{1, false}, std::pair{2, false}, std::pair{9, false},
                                           std::pair{10, false}, std::pair{2, true}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.first) + (info.param.second ? "Button" : "");
                         });

TEST_F(Finish, ARacerStillCarriedFinishesItsRideFirst) {
  StartRace();
  player->isBlockControl = true;
  player->EndGame(false);
  EXPECT_TRUE(player->_isEndGame);
  rt.RunFrames(30);
  EXPECT_TRUE(GameManager::ins->isGamePlaying) << "not decided while carried";
  player->isBlockControl = false;
  rt.RunFrames(2);
  EXPECT_FALSE(GameManager::ins->isGamePlaying);
}

}  // namespace
}  // namespace kelvora::test
