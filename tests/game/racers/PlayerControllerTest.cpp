#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"

#include "game/racers/PlayerController.h"

#include "tests/game/racers/RacerFixture.h"

namespace kelvora::test {
namespace {

// A thumb on the play area pushes the scene's stick to a heading in degrees (0 up, 90 right):
// down this frame (the stick centres there), pushed from the next frame on, which the caller
// runs. Lifted by LiftStick.
constexpr glm::vec2 kThumb{270, 690};
void PushStick(engine::Runtime& rt, float degrees) {
  const float a = glm::radians(degrees);
  engine::Input::InjectPointer(1, engine::PointerAction::Down, kThumb);
  rt.Frame();
  engine::Input::InjectPointer(1, engine::PointerAction::Move, kThumb + glm::vec2(std::sin(a), -std::cos(a)) * 150.0f);
}
void LiftStick(engine::Runtime& rt) {
  engine::Input::InjectPointer(1, engine::PointerAction::Up, kThumb);
  rt.Frame();
}

TEST_F(RacerFixture, BallGrowsWithRunningTimeAndStopsAtMaxScale) {
  player->speedSnow = 2;  // 0.5 s of running makes a ball of 2, 4.5 s one of 10
  // Up the island, clear of the animal that comes out at the origin 3 s into the level.
  player->transform()->setPosition(Pos() + glm::vec3(0, 0, 5));
  Steer(1, 0);
  ASSERT_TRUE(RunUntil([&] { return player->_timeRun > 0.4f; }));
  EXPECT_FALSE(player->objSnow->gameObject()->activeSelf());  // not before timeCreateSnow
  ASSERT_TRUE(RunUntil([&] { return player->_timeRun >= 0.5f; }));
  EXPECT_TRUE(player->objSnow->gameObject()->activeSelf());
  EXPECT_NEAR(player->BallSize(), 2, 0.04f);
  for (int leg = 0; player->_timeRun < 4.5f && leg < 10; ++leg) {
    Steer(leg % 2 ? 1 : -1, 0);
    for (int i = 0; i < 60 && player->_timeRun < 4.5f; ++i) {
      rt.Frame();
      EXPECT_FLOAT_EQ(player->BallSize(), std::min(player->_timeRun * 2 + 1, 10.0f));
    }
  }
  rt.RunFrames(30);
  EXPECT_FLOAT_EQ(player->BallSize(), 10);
  EXPECT_FLOAT_EQ(player->_buffSnowSpeed, 1);
}

TEST_F(RacerFixture, NoGrowthOnACrossingAndABotBehindThePlayerGrowsTwiceAsFast) {
  player->_timeRun = 2;
  player->ScaleBall();
  const float size = player->BallSize();
  player->_isInBridge = true;
  player->_timeRun = 3;
  player->ScaleBall();
  EXPECT_FLOAT_EQ(player->BallSize(), size);

  // The shared racer model of lane 1 with just a ball.
  engine::GameObject* botObject = world().CreateObject("Bot");
  auto* bot = botObject->AddComponent<CharacterBase>();
  bot->objSnow = world().CreateObject("Snow", botObject->transform())->transform();
  bot->idCharacter = 1;
  bot->curStage = 1;
  player->curStage = 2;
  bot->_timeRun = 1;
  bot->ScaleBall();
  EXPECT_FLOAT_EQ(bot->_buffSnowSpeed, 2);
  EXPECT_FLOAT_EQ(bot->BallSize(), 1 * bot->speedSnow * 2 + 1);
  player->curStage = 1;
  bot->ScaleBall();
  EXPECT_FLOAT_EQ(bot->BallSize(), 1 * bot->speedSnow + 1);
}

TEST_F(RacerFixture, OnAnIslandTheFacingClosesFifteenPercentOfTheGapEachFrame) {
  PushStick(rt, 0);
  player->_moveRotate = 90;
  float expected = 90;
  for (int i = 0; i < 5; ++i) {
    rt.Frame();
    expected -= 0.15f * expected;
    EXPECT_NEAR(player->_moveRotate, expected, 1e-3f) << "frame " << i;
  }
  EXPECT_NEAR(player->transRotate->localEulerAngles().y, expected, 1e-3f);
  // The short way round: from 10 toward 350 turns down through 0.
  LiftStick(rt);
  PushStick(rt, 350);
  player->_moveRotate = 10;
  rt.Frame();
  EXPECT_NEAR(player->_moveRotate, 10 - 0.15f * 20, 1e-3f);
  LiftStick(rt);
}

struct CrossingFacingCase {
  float stick;
  float facing;
};
class CrossingFacing : public RacerFixture, public ::testing::WithParamInterface<CrossingFacingCase> {};

TEST_P(CrossingFacing, OnACrossingTheRacerFacesAlongIt) {
  PushStick(rt, GetParam().stick);
  player->_isInBridge = true;
  player->_moveRotate = 37;
  rt.Frame();
  EXPECT_FLOAT_EQ(player->_moveRotate, GetParam().facing);
  LiftStick(rt);
}

INSTANTIATE_TEST_SUITE_P(Headings, CrossingFacing,
                         ::testing::Values(CrossingFacingCase{100, 180}, CrossingFacingCase{80, 0},
                                           CrossingFacingCase{290, 0}, CrossingFacingCase{-70, 0},
                                           CrossingFacingCase{180, 180}, CrossingFacingCase{270, 180},
                                           CrossingFacingCase{90, 180}, CrossingFacingCase{0, 0}));

// A wall volume and the stick pushed diagonally into it: the wall's direction is closed, the
// other axis still moves; pushed away from it the racer leaves freely.
struct WallCase {
  const char* tag;
  int h, v;    // the push
  int dx, dz;  // expected movement sign per axis (0: none)
};
class Walls : public RacerFixture, public ::testing::WithParamInterface<WallCase> {};

TEST_P(Walls, StopOnlyTheirDirection) {
  const WallCase& c = GetParam();
  engine::GameObject* wall = world().CreateObject("Wall");
  wall->setTag(c.tag);
  wall->transform()->setPosition(Pos() + glm::vec3(0, 1, 0));
  auto* box = wall->AddComponent<engine::BoxCollider>();
  box->isTrigger = true;
  box->size = {6, 3, 6};
  rt.RunFrames(3);
  const glm::vec3 start = Pos();
  Run(c.h, c.v, 20);
  const glm::vec3 moved = Pos() - start;
  auto sign = [](float d) { return std::abs(d) < 1e-4f ? 0 : (d > 0 ? 1 : -1); };
  EXPECT_EQ(sign(moved.x), c.dx) << moved.x;
  EXPECT_EQ(sign(moved.z), c.dz) << moved.z;
}

INSTANTIATE_TEST_SUITE_P(
    Tags, Walls,
    ::testing::Values(WallCase{"WU", 1, 1, 1, 0}, WallCase{"WU", 0, -1, 0, -1}, WallCase{"WD", 1, -1, 1, 0},
                      WallCase{"WD", 0, 1, 0, 1}, WallCase{"WL", -1, 1, 0, 1}, WallCase{"WL", 1, 0, 1, 0},
                      WallCase{"WR", 1, 1, 0, 1}, WallCase{"WR", -1, 0, -1, 0}, WallCase{"Untagged", 1, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.tag) + "_" + std::to_string(info.index); });

TEST_F(RacerFixture, AKnockDownLastsTwoSeconds) {
  // Up the island, clear of the animal that comes out at the origin 3 s into the level.
  player->transform()->setPosition(Pos() + glm::vec3(0, 0, 5));
  GrowBallTo(3);
  engine::Log::Capture log;
  player->GetHit(nullptr, true);
  EXPECT_EQ(player->_stage, CharacterStage::Die);
  EXPECT_FALSE(player->objSnow->gameObject()->activeSelf());
  EXPECT_EQ(player->transRotate->localPosition(), glm::vec3(0, 0.3f, 0));
  EXPECT_TRUE(log.contains("Get Hit: False True"));

  Steer(1, 0);
  const glm::vec3 at = Pos();
  rt.RunFrames(60);
  player->GetHit(nullptr, true);  // a second hit while down changes nothing
  rt.RunFrames(54);               // 1.9 s after the hit
  EXPECT_EQ(player->_stage, CharacterStage::Die);
  EXPECT_NEAR(glm::distance(Pos(), at), 0, 1e-3f);  // no steering while down
  rt.RunFrames(8);                                  // 2.03 s
  EXPECT_NE(player->_stage, CharacterStage::Die);
  EXPECT_EQ(player->transRotate->localPosition(), glm::vec3(0));
  EXPECT_GT(std::abs(player->transform()->rotation().w), 0.9999f);
  rt.RunFrames(10);
  EXPECT_GT(Pos().x, at.x + 0.5f);  // running again
}

TEST_F(RacerFixture, AHitDuringARideIsIgnored) {
  player->isCanHit = false;
  player->GetHit(nullptr, false);
  EXPECT_NE(player->_stage, CharacterStage::Die);
  EXPECT_EQ(player->transRotate->localPosition(), glm::vec3(0));
}

TEST_F(RacerFixture, WithoutTheStickTheRacerStandsIdleAndTheRollStops) {
  GrowBallTo(2);
  Run(1, 0, 10);
  EXPECT_TRUE(player->_isBounce);
  EXPECT_EQ(player->_stage, CharacterStage::Run1);
  Run(0, 0, 3);
  EXPECT_EQ(player->_stage, CharacterStage::Idle);
  EXPECT_FALSE(player->_isBounce);
  EXPECT_TRUE(player->objSnow->gameObject()->activeSelf());  // the ball stays
}

TEST_F(RacerFixture, BoosterStepsFartherAndShowsTheEffectForTheBallSize) {
  player->isBooster = true;
  rt.Frame();
  EXPECT_TRUE(player->fx_Booster_Global->activeSelf());  // no ball
  EXPECT_FALSE(player->fx_Booster_Local->activeInHierarchy());
  player->objSnow->gameObject()->SetActive(true);
  player->objSnow->setLocalScale(glm::vec3(5));
  rt.Frame();
  EXPECT_FALSE(player->fx_Booster_Global->activeSelf());
  EXPECT_TRUE(player->fx_Booster_Local->activeSelf());
  player->objSnow->setLocalScale(glm::vec3(3));
  rt.Frame();
  EXPECT_TRUE(player->fx_Booster_Global->activeSelf());
  EXPECT_FALSE(player->fx_Booster_Local->activeSelf());

  Steer(1, 0);
  rt.RunFrames(2);
  const float x = Pos().x;
  rt.RunFrames(10);
  EXPECT_NEAR(Pos().x - x, 10 * 1.5f * player->speed / 60.0f, 0.02f);
  EXPECT_EQ(player->_stage, CharacterStage::Slide);
}

}  // namespace
}  // namespace kelvora::test
