#include "game/crossings/Bridge_Ice.h"
#include "game/crossings/Bridge_Ice_Auto.h"
#include "game/crossings/Bridge_Lava.h"
#include "game/crossings/Bridge_NormalStair.h"

#include "tests/game/racers/RacerFixture.h"

namespace kelvora::test {
namespace {

// A level whose first crossing is of the kind under test; the racer arrives with a big ball.
template <const char* Kind>
class KindFixture : public RacerFixture {
 protected:
  std::string FirstCrossing() const override { return Kind; }
  float LaneX() { return MyCrossing()->transform()->position().x; }
  // A big ball, centred on the lane, walked up until the deck has started.
  void EnterWithBigBall() {
    // Up the island, clear of the animal that comes out at the origin 3 s into the level.
    player->transform()->setPosition(Pos() + glm::vec3(0, 0, 5));
    GrowBallTo(8);
    GoToX(LaneX());
    Steer(0, 1);
    ASSERT_TRUE(RunUntil([&] { return player->_isInBridge && MyCrossing()->curScale > 2; }));
  }
  float StepZ(int frames) {
    const float z = Pos().z;
    rt.RunFrames(frames);
    return Pos().z - z;
  }
  float Frame() const { return 1.0f / 60.0f; }
};

constexpr char kIce[] = "Ice";
constexpr char kIceAuto[] = "Ice_Auto";
constexpr char kLava[] = "Lava";
constexpr char kStair[] = "Normal_Stair";
using IceCrossing = KindFixture<kIce>;
using AutoIceCrossing = KindFixture<kIceAuto>;
using LavaCrossing = KindFixture<kLava>;
using StairCrossing = KindFixture<kStair>;

TEST_F(IceCrossing, TheRacerGlidesOnWithoutTheStickAtAQuarterAboveItsSpeed) {
  ASSERT_TRUE(dynamic_cast<Bridge_Ice*>(MyCrossing()));
  EnterWithBigBall();
  EXPECT_EQ(player->_stage, CharacterStage::Ice_Move);
  Steer(0, 0);
  rt.RunFrames(2);
  EXPECT_NEAR(StepZ(10), 10 * player->speed * 1.25f * Frame(), 0.02f);
  EXPECT_EQ(player->_stage, CharacterStage::Ice_Move);
  // It glides all the way over and lands on the next island, running again.
  ASSERT_TRUE(RunUntil([&] { return player->curStage == 1; }));
  EXPECT_FALSE(player->_isInBridge);
  EXPECT_NE(player->_stage, CharacterStage::Ice_Move);
  rt.RunFrames(5);
  EXPECT_NEAR(StepZ(10), 0, 1e-3f);  // off the ice nothing glides
}

TEST_F(AutoIceCrossing, HeldItGlidesForwardLetGoItTurnsRoundAndGlidesBack) {
  ASSERT_TRUE(dynamic_cast<Bridge_Ice_Auto*>(MyCrossing()));
  EnterWithBigBall();
  EXPECT_EQ(player->_stage, CharacterStage::Ice_Move_Auto);
  EXPECT_NEAR(StepZ(10), 10 * player->speed * 1.25f * Frame(), 0.02f);
  Steer(0, 0);
  rt.RunFrames(3);
  EXPECT_NEAR(player->transRotate->localEulerAngles().y, 180, 1e-3f);
  EXPECT_NEAR(StepZ(10), -10 * player->speed * 1.25f * Frame(), 0.02f);
  // It glides back off the crossing without finishing it.
  ASSERT_TRUE(RunUntil([&] { return !player->_isInBridge; }));
  EXPECT_EQ(player->curStage, 0);
}

TEST_F(LavaCrossing, TheRacerStandsOnItsBallAndWalksAtItsSpeed) {
  ASSERT_TRUE(dynamic_cast<Bridge_Lava*>(MyCrossing()));
  EnterWithBigBall();
  EXPECT_EQ(player->_stage, CharacterStage::Lava_Move);
  rt.Frame();
  const glm::vec3 skin = player->anim->transform()->position();
  const glm::vec3 top = player->transSnowTop->position();
  EXPECT_NEAR(glm::distance(skin, top), 0, 0.15f);  // the top moves on after the skin was placed
  EXPECT_GT(skin.y, 0.5f);
  EXPECT_NEAR(StepZ(10), 10 * player->speed * Frame(), 0.02f);
  ASSERT_TRUE(RunUntil([&] { return player->curStage == 1; }));
  rt.Frame();
  EXPECT_EQ(player->anim->transform()->localPosition(), glm::vec3(0));  // back on its feet
}

TEST_F(StairCrossing, StepsAppearBehindTheTipAndStay) {
  auto* stair = dynamic_cast<Bridge_NormalStair*>(MyCrossing());
  ASSERT_TRUE(stair && stair->trigger);
  ASSERT_EQ(stair->listCube.size(), 10u);
  for (auto& cube : stair->listCube) ASSERT_FALSE(cube->activeSelf());
  // Up the island, clear of the animal that comes out at the origin 3 s into the level.
  player->transform()->setPosition(Pos() + glm::vec3(0, 0, 5));
  GrowBallTo(8);
  GoToX(LaneX());
  Steer(0, 1);
  int frames = 0, seenShown = 0;
  while (player->curStage == 0 && frames++ < 900) {
    rt.Frame();
    if (!stair->_isTrigger) continue;  // steps are revealed only while the racer is on it
    const float tip = stair->trigger->position().z;
    int shown = 0;
    for (auto& cube : stair->listCube) {
      const bool due = cube->transform()->position().z <= tip + 0.5f;
      EXPECT_EQ(cube->activeSelf(), due) << "tip " << tip << " cube " << cube->transform()->position().z;
      shown += cube->activeSelf();
    }
    EXPECT_GE(shown, seenShown);  // never hidden again
    seenShown = shown;
  }
  EXPECT_EQ(player->curStage, 1);
  EXPECT_EQ(seenShown, 10);
}

}  // namespace
}  // namespace kelvora::test
