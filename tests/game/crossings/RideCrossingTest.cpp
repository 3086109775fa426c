#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenPath.h"

#include "game/crossings/Bridge_Elevator.h"
#include "game/crossings/Bridge_IceLand.h"
#include "game/crossings/Bridge_Ray.h"
#include "game/foundation/StoredKeys.h"
#include "game/maps/IsLandManager.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// Racers on the ridden crossings that follow the first gap's plain crossing: RideKind() names the
// kind. The race is on from the start.
template <class Ride>
class RideFixture : public RaceFixture {
 protected:
  virtual const char* RideKind() const = 0;
  std::string Plan() const override {
    return std::string(R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"},
        {"typeElement": "Bridge", "typeBridge": ")") +
           RideKind() + R"("},
        {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"})";
  }
  void SetUp() override {
    RaceFixture::SetUp();
    StartRace();
  }
  // This kind's crossing of a lane.
  Ride* Of(int lane) {
    std::vector<Ride*> all;
    world().FindObjectsOfType<Ride>(all);
    for (Ride* r : all)
      if (r->idCharacter == lane) return r;
    return nullptr;
  }
  // Holds a bot still where the test puts it.
  void Hold(AIPlayer& bot) {
    bot.StopAllRoutines();
    engine::Tween::KillAll(bot.transform());
  }
  static engine::Rigidbody* Body(CharacterBase& racer) { return racer.GetComponent<engine::Rigidbody>(); }
  static int Stage(CharacterBase& racer) { return racer.anim->GetInteger("stage"); }
  // Puts the racer into the ride's boarding volume: its touch starts the ride at the next step.
  // The lane's plain crossing before it is built, as it is when a racer gets that far.
  void WalkIn(CharacterBase& racer, Bridge& ride) {
    Bridge_Normal* before = Crossing(0, racer.idCharacter);
    before->curScale = before->maxScale;
    Teleport(racer, ride.transform()->position() + glm::vec3(0, 0, 0.2f));
    ASSERT_TRUE(RunUntil([&] { return racer.isBlockControl; }, 3));
  }
  static float Length(const std::vector<glm::vec3>& points) {
    engine::TweenPath path;
    path.points() = points;
    path.Build(engine::PathType::CatmullRom, 10);
    return path.length();
  }
  // One leg of a carriage's rail, as its ride builds it.
  static std::vector<glm::vec3> Leg(void (Bridge_Ray::*leg)(std::vector<glm::vec3>&) const, const Bridge_Ray& ray) {
    std::vector<glm::vec3> points;
    (ray.*leg)(points);
    return points;
  }
};

// ---------------------------------------------------------------------------------- ice slide

class IceSlide : public RideFixture<Bridge_IceLand> {
 protected:
  const char* RideKind() const override { return "Ice_Bridge"; }
};

TEST_F(IceSlide, ShowsOnlyItsLanesColours) {
  for (int lane = 0; lane < 4; ++lane) {
    Bridge_IceLand* slide = Of(lane);
    ASSERT_TRUE(slide);
    ASSERT_EQ(slide->meshColor.size(), 4u);
    for (int v = 0; v < 4; ++v)
      EXPECT_EQ(slide->meshColor[size_t(v)]->gameObject()->activeSelf(), v == lane) << lane << " " << v;
  }
  Of(1)->SetupColor("Lane_Red", 2);
  EXPECT_TRUE(Of(1)->meshColor[2]->gameObject()->activeSelf());
  EXPECT_FALSE(Of(1)->meshColor[1]->gameObject()->activeSelf());
}

TEST_F(IceSlide, CarriesThePlayerUpAndDownToTheNextIsland) {
  Bridge_IceLand* slide = Of(0);
  ASSERT_TRUE(slide);
  WalkIn(*player, *slide);
  // Taken over at once, and already on the island after the slide.
  EXPECT_EQ(player->curStage, slide->stepNext);
  EXPECT_FALSE(player->isCanHit);
  std::vector<glm::vec3> climb;
  slide->GetPath_1(player, climb);
  const float climbSeconds = Length(climb) / Bridge_IceLand::kClimbSpeed;
  rt.Frame();
  EXPECT_TRUE(Body(*player)->isKinematic);

  int frames = 1;
  ASSERT_TRUE(RunUntil([&] { return ++frames, player->_stage == CharacterStage::Ice_Move; }, 300));
  EXPECT_NEAR(float(frames) / 60, climbSeconds, 0.05f);
  EXPECT_EQ(Stage(*player), 7);
  std::vector<glm::vec3> down;
  slide->GetPath_2(player, down);
  const float slideSeconds = Length(down) / Bridge_IceLand::kSlideSpeed;
  ASSERT_GT(slideSeconds, Bridge_IceLand::kSlidePoseDelay) << "the pose change comes during the slide";
  rt.RunFrames(Frames(Bridge_IceLand::kSlidePoseDelay) + 1);
  EXPECT_EQ(Stage(*player), 8);
  EXPECT_TRUE(player->isBlockControl);

  frames = Frames(Bridge_IceLand::kSlidePoseDelay) + 1;
  ASSERT_TRUE(RunUntil([&] { return ++frames, !player->isBlockControl; }, 300));
  EXPECT_NEAR(float(frames) / 60, slideSeconds, 0.05f);
  EXPECT_TRUE(player->isCanHit);
  EXPECT_EQ(Stage(*player), 0);
  EXPECT_EQ(player->_stage, CharacterStage::Ice_Move) << "until the racer's own logic moves on";
  EXPECT_FALSE(Body(*player)->isKinematic);
  EXPECT_LT(glm::distance(player->transform()->position(), slide->listPosRay.back()->position()), 0.01f);
  // It lands at rest, on the next island's ground.
  rt.RunFrames(30);
  EXPECT_LT(glm::length(Body(*player)->velocity), 0.5f);
  EXPECT_NEAR(player->transform()->position().y, Island(1)->transform()->position().y, 0.1f);
}

TEST_F(IceSlide, BotsRideItFromTheirOwnTriggerAndGoOnLooping) {
  AIPlayer* bot = bots[1];
  Bridge_IceLand* slide = Of(bot->idCharacter);
  Hold(*bot);
  WalkIn(*bot, *slide);
  EXPECT_EQ(bot->curStage, slide->stepNext);
  ASSERT_TRUE(RunUntil([&] { return !bot->isBlockControl; }, 300));
  // Put down on the next island, the bot plans its loop there at once.
  EXPECT_GT(engine::Tween::CountOf(bot->gameObject()), 0);
  EXPECT_EQ(bot->_mainIsland.get(), Island(1));
}

// ---------------------------------------------------------------------------------- carriage

class Carriage : public RideFixture<Bridge_Ray> {
 protected:
  const char* RideKind() const override { return "Ray"; }
  int firstLegEnd = -1, secondLegEnd = -1;

  // Rides with a ball of `ball`; records when the first and second legs end.
  void Ride(CharacterBase& racer, float ball) {
    GiveBall(racer, ball);
    Bridge_Ray* ray = Of(racer.idCharacter);
    ASSERT_TRUE(ray);
    WalkIn(racer, *ray);
  }
};

TEST_F(Carriage, ABigBallRidesLiftedAndEndsAtRestWithControlBackAndHitsLater) {
  Bridge_Ray* ray = Of(0);
  Ride(*player, 4.5f);
  EXPECT_EQ(player->curStage, ray->stepNext);
  EXPECT_FALSE(player->isCanHit);
  EXPECT_EQ(Stage(*player), 9);
  const glm::vec3 modelBefore = player->snowModel->localPosition();
  // The 1 s jump into the seat, then the first leg with the racer as the seat's child.
  rt.RunFrames(Frames(Bridge_Ray::kJumpSeconds) + 2);
  EXPECT_EQ(player->transform()->parent(), ray->transPlayer.get());
  const glm::vec3 lift = player->snowModel->position() - player->snowModel->parent()->TransformPoint(modelBefore);
  EXPECT_NEAR(lift.y, 0.25f, 0.01f);
  EXPECT_NEAR(lift.z, 0.25f, 0.01f);
  EXPECT_EQ(player->transform()->rotation(), glm::quat(1, 0, 0, 0));

  // Through to the second leg: 2.25 s into it the carriage drops away as a falling copy.
  const float firstLeg = Length(Leg(&Bridge_Ray::GetPath_1, *ray)) / Bridge_Ray::kFirstLegSpeed;
  const float secondLeg = Length(Leg(&Bridge_Ray::GetPath_2, *ray)) / Bridge_Ray::kSecondLegSpeed;
  ASSERT_GT(secondLeg, Bridge_Ray::kDropDelay);
  rt.RunFrames(Frames(firstLeg + Bridge_Ray::kDropDelay) + 2);
  EXPECT_FALSE(ray->mesh->gameObject()->activeSelf());
  EXPECT_TRUE(world().Find("Ray_CarDrop"));
  EXPECT_EQ(player->snowModel->localPosition(), glm::vec3(0));
  EXPECT_EQ(Stage(*player), 8);
  EXPECT_TRUE(player->isBlockControl);

  // The second leg ends: control back in that very frame, at rest, not yet hittable.
  ASSERT_TRUE(RunUntil([&] { return !player->isBlockControl; }, 300));
  EXPECT_EQ(player->_stage, CharacterStage::Idle);
  EXPECT_FALSE(player->isCanHit);
  EXPECT_EQ(player->transform()->parent(), nullptr);
  EXPECT_FALSE(Body(*player)->isKinematic);
  rt.Frame();
  EXPECT_FALSE(ray->transCar) << "the carriage made its one ride";
  EXPECT_LT(std::abs(Body(*player)->velocity.z), 0.5f) << "the push of the release never acts";
  rt.RunFrames(Frames(1.2f));
  EXPECT_FALSE(player->isCanHit);
  rt.RunFrames(Frames(0.1f));
  EXPECT_TRUE(player->isCanHit);
  // The dropped copy is gone 3 s after it fell.
  rt.RunFrames(Frames(2));
  EXPECT_FALSE(world().Find("Ray_CarDrop"));
}

TEST_F(Carriage, ASmallBallRidesUnlifted) {
  Ride(*player, 4);
  const glm::vec3 model = player->snowModel->localPosition();
  rt.RunFrames(Frames(Bridge_Ray::kJumpSeconds) + 10);
  EXPECT_EQ(player->snowModel->localPosition(), model);
}

TEST_F(Carriage, StoppedEarlyOnlyLetsGo) {
  Bridge_Ray* ray = Of(0);
  Ride(*player, 2);
  const float firstLeg = Length(Leg(&Bridge_Ray::GetPath_1, *ray)) / Bridge_Ray::kFirstLegSpeed;
  rt.RunFrames(Frames(Bridge_Ray::kJumpSeconds + firstLeg) + 10);
  ASSERT_TRUE(player->isBlockControl);
  engine::Tween::KillAll(ray->transCar.get());
  EXPECT_FALSE(player->isBlockControl);
  EXPECT_EQ(player->transform()->parent(), nullptr);
  rt.RunFrames(Frames(2));
  EXPECT_FALSE(player->isCanHit) << "only a completed ride gives hits back";
}

TEST_F(Carriage, BotsAreRestartedOnlyOnceHittableAgain) {
  AIPlayer* bot = bots[0];
  Hold(*bot);
  Ride(*bot, 3);
  ASSERT_TRUE(RunUntil([&] { return !bot->isBlockControl; }, 600));
  EXPECT_EQ(engine::Tween::CountOf(bot->gameObject()), 1) << "only the turn upright";
  rt.RunFrames(Frames(1.3f));
  EXPECT_TRUE(bot->isCanHit);
  EXPECT_GT(engine::Tween::CountOf(bot->gameObject()), 0);
  EXPECT_EQ(bot->curStage, 1);
  // The lane's carriage is gone: touching the station again does nothing.
  Hold(*bot);
  Bridge_Ray* ray = Of(bot->idCharacter);
  Teleport(*bot, ray->transform()->position() - glm::vec3(0, 0, 1.6f));
  rt.RunFrames(5);
  ray->OnTriggerCharacter(bot);
  EXPECT_FALSE(bot->isBlockControl);
}

// ---------------------------------------------------------------------------------- elevator

class Elevator : public RideFixture<Bridge_Elevator> {
 protected:
  const char* RideKind() const override { return "Elevator"; }
};

TEST_F(Elevator, ABotsEntryFloorLeavesTheGroundLayerThePlayersKeepsIt) {
  const int ground = engine::Layers::NameToLayer("Ground");
  const int def = engine::Layers::NameToLayer("Default");
  EXPECT_EQ(Of(0)->objFloor->layer(), ground);
  for (int lane = 1; lane < 4; ++lane) EXPECT_EQ(Of(lane)->objFloor->layer(), def) << lane;
  EXPECT_FALSE(Of(0)->Door1->activeSelf());
}

TEST_F(Elevator, TakesFourAndAHalfSecondsAndCannotBeHitWhileTheCabinMoves) {
  Bridge_Elevator* lift = Of(0);
  const glm::vec3 top = lift->transEnd->transform()->position();
  WalkIn(*player, *lift);
  EXPECT_EQ(player->curStage, lift->stepNext);
  // The walk into the cabin: still hittable.
  rt.RunFrames(Frames(0.45f));
  EXPECT_TRUE(player->isCanHit);
  EXPECT_TRUE(player->isBlockControl);
  rt.RunFrames(Frames(0.1f));
  EXPECT_FALSE(player->isCanHit);
  EXPECT_EQ(player->transform()->parent(), lift->transBox->transform());
  EXPECT_TRUE(lift->Door1->activeSelf());
  // The ride up and the walk out: not hittable, not steered, until 4.5 s from the start.
  rt.RunFrames(Frames(3.8f));
  EXPECT_FALSE(player->isCanHit);
  EXPECT_TRUE(player->isBlockControl);
  EXPECT_EQ(Stage(*player), 3);
  rt.RunFrames(Frames(0.2f));
  EXPECT_TRUE(player->isCanHit);
  EXPECT_FALSE(player->isBlockControl);
  EXPECT_FALSE(Body(*player)->isKinematic);
  EXPECT_LT(glm::distance(player->transform()->position(), top + glm::vec3(0, 0, 2.5f)), 0.02f);
  // The cabin stays up, the doors as left, the entry floor gone.
  EXPECT_LT(glm::distance(lift->transBox->transform()->position(), top), 1e-3f);
  EXPECT_EQ(lift->Door1->transform()->localPosition(), glm::vec3(0));
  EXPECT_EQ(lift->Door2->transform()->localPosition(), glm::vec3(0, -2, 0));
  EXPECT_FALSE(lift->objFloor->activeSelf());
}

TEST_F(Elevator, PutsABotDownOnTheNextIslandToLoopItFromThere) {
  AIPlayer* bot = bots[2];
  Hold(*bot);
  WalkIn(*bot, *Of(bot->idCharacter));
  rt.RunFrames(Frames(4.6f));
  EXPECT_FALSE(bot->isBlockControl);
  EXPECT_EQ(bot->curStage, 1);
  EXPECT_GT(engine::Tween::CountOf(bot->gameObject()), 0);
}

// A first level whose last gap ends with an elevator: it carries the bots up onto the end
// island, short of the finish line. The player stands still, so a bot must win the level.
class LastElevator : public RaceFixture {
 protected:
  std::string Plan() const override {
    return R"({"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Normal"},
        {"typeElement": "Bridge", "typeBridge": "Elevator"})";
  }
};

TEST_F(LastElevator, PutsBotsDownShortOfTheFinishAndTheyWalkOnToWin) {
  StartRace();
  const int endStage = int(MapManager::ins->listIsland.size()) - 1;
  engine::GameObject* finish = EndIsland()->FindFinish();
  ASSERT_TRUE(finish);
  // The first bot that its elevator puts down on the end island.
  AIPlayer* first = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (AIPlayer* b : bots)
          if (b->curStage == endStage && !b->isBlockControl) first = b;
        return first != nullptr;
      },
      Frames(150)))
      << "no bot rode its elevator";
  EXPECT_LT(first->transform()->position().z, finish->transform()->position().z - 2)
      << "the ride ends short of the finish";

  // Walking on at its level's pace it crosses the line in well under two seconds.
  ASSERT_TRUE(RunUntil([&] { return first->_isEndGame; }, Frames(2))) << "the bot stands short of the finish";
  EXPECT_FALSE(GameManager::ins->isGamePlaying) << "the race is decided";
  EXPECT_EQ(rt.settings().GetInt(StoredKeys::LEVEL.name, -1), 0) << "a loss: the level is played again";
}

}  // namespace
}  // namespace kelvora::test
