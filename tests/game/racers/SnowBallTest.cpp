#include "engine/physics/Collider.h"

#include "game/audio/VibrationsManager.h"
#include "game/racers/ScoreWin.h"
#include "game/racers/SnowBall.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// Counts the light haptic taps, which a hit gives exactly when it is heard.
class CountingVibrations : public VibrationsManager {
 public:
  void TriggerLightImpact() override { ++taps; }
  int taps = 0;
};

enum class Touch { Body, Ball };

struct ContactCase {
  const char* name;
  int owner;  // lane of the ball's owner: 0 the player, 1 and 2 bots
  int other;  // lane of the racer whose body or ball it touches
  Touch touch;
  float ownerBall, otherBall;
  bool botsBehind;  // the player is a stage ahead of both bots
  bool ownerDown, otherDown;
  bool heard;  // the hit taps the haptics
};

class BallContact : public RaceFixture, public ::testing::WithParamInterface<ContactCase> {
 protected:
  CountingVibrations* haptics = nullptr;
  void SetUp() override {
    RaceFixture::SetUp();
    VibrationsManager::instance.reset();
    haptics = world().CreateObject("Haptics")->AddComponent<CountingVibrations>();
    ASSERT_EQ(VibrationsManager::instance.get(), haptics);
  }
  CharacterBase& Racer(int lane) { return lane == 0 ? static_cast<CharacterBase&>(*player) : *bots[size_t(lane - 1)]; }
  SnowBall* BallOf(CharacterBase& racer) { return racer.objSnowRotate->gameObject()->GetComponent<SnowBall>(); }
};

TEST_P(BallContact, TheBiggerBallWins) {
  const ContactCase& c = GetParam();
  if (c.botsBehind) player->SetStage(1);
  CharacterBase& owner = Racer(c.owner);
  CharacterBase& other = Racer(c.other);
  GiveBall(owner, c.ownerBall);
  GiveBall(other, c.otherBall);
  SnowBall* ball = BallOf(owner);
  ASSERT_TRUE(ball);
  ASSERT_EQ(ball->_main.get(), &owner);

  engine::Collider* touched = c.touch == Touch::Body
                                  ? other.GetComponent<engine::Collider>()
                                  : other.objSnowRotate->gameObject()->GetComponent<engine::Collider>();
  ASSERT_TRUE(touched);
  ball->OnTriggerEnter(touched);
  // Two balls meeting: the other ball's volume runs the rule from its side as well.
  if (c.touch == Touch::Ball)
    BallOf(other)->OnTriggerEnter(owner.objSnowRotate->gameObject()->GetComponent<engine::Collider>());

  EXPECT_EQ(owner._stage == CharacterStage::Die, c.ownerDown);
  EXPECT_EQ(other._stage == CharacterStage::Die, c.otherDown);
  EXPECT_EQ(haptics->taps > 0, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, BallContact,
    ::testing::Values(
        // A ball of 3 against a bot whose ball is 5: the player goes down, and hears it.
        ContactCase{"SmallerBallIntoBiggerBotsBody", 0, 1, Touch::Body, 3, 5, false, true, false, true},
        ContactCase{"BiggerBallIntoBotsBody", 0, 1, Touch::Body, 5, 3, false, false, true, true},
        ContactCase{"BallIntoBodyWithoutABall", 1, 0, Touch::Body, 2, 0, false, false, true, true},
        // Equal sizes count as the ball's win: both balls win their own run, both owners go down.
        ContactCase{"EqualBalls", 0, 1, Touch::Ball, 4, 4, false, true, true, true},
        ContactCase{"BiggerBallAgainstSmallerBall", 1, 2, Touch::Ball, 6, 2, false, false, true, false},
        ContactCase{"BotsAgainstEachOtherUnheard", 1, 2, Touch::Body, 6, 2, false, false, true, false},
        // Bots behind the player leave other bots alone, body or ball ...
        ContactCase{"BehindBotsBodies", 1, 2, Touch::Body, 6, 2, true, false, false, false},
        ContactCase{"BehindBotsBalls", 1, 2, Touch::Ball, 6, 2, true, false, false, false},
        // ... but not the player.
        ContactCase{"BehindBotIntoThePlayer", 1, 0, Touch::Body, 6, 2, true, false, true, true},
        ContactCase{"PlayerIntoBehindBot", 0, 1, Touch::Body, 6, 2, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

using BallContacts = RaceFixture;

TEST_F(BallContacts, AreDecidedByTheBallsVolumeInTheFrameLoop) {
  // The player's ball of 5 rolls into the body of a bot with a ball of 2 standing ahead.
  GiveBall(*player, 5);
  AIPlayer* bot = bots[0];
  GiveBall(*bot, 2);
  bot->transRotate->setLocalRotation(engine::EulerToQuat({0, 90, 0}));  // its ball points away
  const glm::vec3 ball = player->objSnowRotate->position();
  Teleport(*bot, {ball.x + 0.75f + 0.2f, 0, ball.z});
  StartRace();
  rt.RunFrames(2);
  EXPECT_EQ(bot->_stage, CharacterStage::Die);
  EXPECT_NE(player->_stage, CharacterStage::Die);
}

TEST_F(BallContacts, EqualBallsSideBySideKnockBothOwnersDown) {
  // Balls of 4 (radius 0.6) side by side 0.9 m apart touch; neither touches the other's body.
  GiveBall(*player, 4);
  AIPlayer* bot = bots[0];
  GiveBall(*bot, 4);
  Teleport(*bot, player->transform()->position() + glm::vec3(0.9f, 0, 0));
  StartRace();
  rt.RunFrames(2);
  EXPECT_EQ(bot->_stage, CharacterStage::Die);
  EXPECT_EQ(player->_stage, CharacterStage::Die);
}

TEST_F(BallContacts, AnOwnBodyOrAnUnknownVolumeChangesNothing) {
  GiveBall(*player, 5);
  SnowBall* ball = player->objSnowRotate->gameObject()->GetComponent<SnowBall>();
  ball->OnTriggerEnter(player->GetComponent<engine::Collider>());
  ball->OnTriggerEnter(Crossing(0, 0)->GetComponent<engine::Collider>());
  EXPECT_NE(player->_stage, CharacterStage::Die);
  EXPECT_TRUE(player->objSnow->gameObject()->activeSelf());
}

}  // namespace
}  // namespace kelvora::test

namespace kelvora::test {
namespace {

using ScoreZones = RaceFixture;

// Only a ball volume sets the score; a racer's body walking through a zone does not.
TEST_F(ScoreZones, CountOnlyBalls) {
  ScoreWin::score = 0;
  std::vector<ScoreWin*> zones;
  world().FindObjectsOfType<ScoreWin>(zones);
  ASSERT_EQ(zones.size(), 10u);
  ScoreWin* four = nullptr;
  for (ScoreWin* z : zones)
    if (z->curScore == 4) four = z;
  ASSERT_TRUE(four);
  const glm::vec3 at = four->transform()->position();
  Teleport(*player, at);
  rt.RunFrames(3);
  EXPECT_EQ(ScoreWin::score, 0);
  GiveBall(*player, 2);
  Teleport(*player, at - glm::vec3(0, 0, 0.8f));
  rt.RunFrames(3);
  EXPECT_EQ(ScoreWin::score, 4);
}

}  // namespace
}  // namespace kelvora::test
