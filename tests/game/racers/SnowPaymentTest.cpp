#include "engine/scene/GameObject.h"

#include "tests/game/racers/RacerFixture.h"

namespace kelvora::test {
namespace {

// The active break effect in the scene (pooled instances are named after their template).
engine::GameObject* FindBreakEffect(engine::World& world) {
  for (engine::GameObject* go : world.roots(1))
    if (go->activeInHierarchy() && go->name().find("SnowBreak") != std::string::npos) return go;
  return nullptr;
}

// One payment out of a ball: the ball before, the snow asked, and what must follow.
struct PaymentCase {
  const char* name;
  float ball;  // 0: no ball
  float ask;
  bool paid;      // DegSizeSnowBall's result
  float left;     // ball size afterwards
  bool broken;    // the ball object is gone and the break effect shows
  bool nextPaid;  // a second request of 0.1 right after
};

class SnowPayment : public RacerFixture, public ::testing::WithParamInterface<PaymentCase> {
 protected:
  void GiveBall(float size) {
    if (size <= 0) return;
    player->objSnow->gameObject()->SetActive(true);
    player->objSnow->setLocalScale(glm::vec3(size));
  }
  engine::GameObject* BreakEffect() { return FindBreakEffect(world()); }
};

TEST_P(SnowPayment, FollowsThePaymentRule) {
  const PaymentCase& c = GetParam();
  GiveBall(c.ball);
  ASSERT_EQ(BreakEffect(), nullptr);

  EXPECT_EQ(player->DegSizeSnowBall(c.ask), c.paid);
  EXPECT_NEAR(player->BallSize(), c.left, 1e-5f);
  EXPECT_EQ(player->objSnow->gameObject()->activeSelf(), !c.broken && c.left > 0);
  EXPECT_EQ(BreakEffect() != nullptr, c.broken);
  const float timeRun = c.broken ? 0 : (c.left - player->timeCreateSnow) / player->speedSnow;
  EXPECT_FLOAT_EQ(player->_timeRun, timeRun);

  EXPECT_EQ(player->DegSizeSnowBall(0.1f), c.nextPaid);
}

INSTANTIATE_TEST_SUITE_P(Cases, SnowPayment,
                         ::testing::Values(
                             // Left with 0.3: paid, but at 0.4 or less the ball breaks; the next request finds none.
                             PaymentCase{"Size3Asked2_7", 3, 2.7f, true, 0, true, false},
                             PaymentCase{"Size1_5Asked1_125", 1.5f, 1.125f, true, 0, true, false},
                             // Nothing left: not paid, and broken.
                             PaymentCase{"Size3Asked3", 3, 3, false, 0, true, false},
                             // Above 0.4 the ball stays, smaller.
                             PaymentCase{"Size4Asked2", 4, 2, true, 2, false, true},
                             PaymentCase{"Size3Asked2_5", 3, 2.5f, true, 0.5f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacerFixture, PayingWithoutABallPaysNothingAndSetsTheRunningTimeBack) {
  ASSERT_FALSE(player->objSnow->gameObject()->activeSelf());
  EXPECT_FALSE(player->DegSizeSnowBall(1));
  EXPECT_FLOAT_EQ(player->BallSize(), 0);
  EXPECT_FLOAT_EQ(player->_timeRun, -player->timeCreateSnow / player->speedSnow);
  EXPECT_EQ(FindBreakEffect(world()), nullptr);
}

TEST_F(RacerFixture, BreakEffectScaleIsCappedAtSix) {
  player->objSnow->gameObject()->SetActive(true);
  player->objSnow->setLocalScale(glm::vec3(10));
  player->SnowBallBreak();
  engine::GameObject* fx = FindBreakEffect(world());
  ASSERT_TRUE(fx);
  EXPECT_FLOAT_EQ(fx->transform()->localScale().x, 6);
  // It goes away after a second.
  rt.RunFrames(65);
  EXPECT_EQ(FindBreakEffect(world()), nullptr);
}

TEST_F(RacerFixture, AfterACrossingGrowthResumesFromWhatWasLeft) {
  // A ball of 4 paying 2 is 2; the next growth step gives (2 - 0.5) + 1 = 2.5 plus the
  // growth of the running time added that frame.
  player->speedSnow = 1;
  player->objSnow->gameObject()->SetActive(true);
  player->objSnow->setLocalScale(glm::vec3(4));
  ASSERT_TRUE(player->DegSizeSnowBall(2));
  EXPECT_FLOAT_EQ(player->BallSize(), 2);
  player->ScaleBall();
  EXPECT_FLOAT_EQ(player->BallSize(), 2.5f);
}

}  // namespace
}  // namespace kelvora::test
