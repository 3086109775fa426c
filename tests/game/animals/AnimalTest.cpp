#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"

#include "game/animals/Animal.h"
#include "game/animals/AnimalEvent.h"
#include "game/autoplay/VirtualFinger.h"
#include "game/foundation/SimplePool.h"

#include "tests/game/animals/IslandLifeFixture.h"

namespace kelvora::test {
namespace {

constexpr double kIdleClip = 2.4;  // seconds of the idle clip in assets/anim/Animal.json

using AnimalLife = IslandLife;

// Left alone, the elephant idles through five clips, walks one route over the first island,
// idles through five more and dies, leaving 3 to 5 coins where it stands.
TEST_F(AnimalLife, IdlesFiveClipsWalksOnceIdlesFiveMoreAndDies) {
  Animal* animal = WaitForAnimal();
  ASSERT_TRUE(animal);
  engine::GameObject* go = animal->gameObject();
  const double spawnedAt = rt.time().time;

  ASSERT_TRUE(game.RunUntil([&] { return animal->ani_stage == AnimStage::Walk; }, 60 * 20));
  EXPECT_NEAR(rt.time().time - spawnedAt, 5 * kIdleClip, 0.1);
  EXPECT_EQ(animal->_idleEndCount, 5);
  EXPECT_TRUE(animal->_isTrigger) << "still killable while it walks";
  EXPECT_GT(engine::Tween::CountOf(go), 0);
  const glm::vec3 start = animal->transform()->position();
  rt.RunFor(1);
  EXPECT_GT(glm::distance(animal->transform()->position(), start), 0.5f * animal->_info.speed);
  EXPECT_EQ(animal->anim->currentStateName(), "Walk");

  ASSERT_TRUE(game.RunUntil([&] { return animal->ani_stage == AnimStage::Idle; }, 60 * 60)) << "the walk ended";
  EXPECT_FALSE(animal->_isTrigger) << "no longer killable once its walk is over";
  const double walkEndedAt = rt.time().time;
  rt.Frame();
  EXPECT_EQ(animal->anim->currentStateName(), "Idle A");
  const glm::vec3 diedAt = animal->transform()->position();

  ASSERT_TRUE(game.RunUntil([&] { return !go->activeSelf(); }, 60 * 20)) << "it died";
  EXPECT_NEAR(rt.time().time - walkEndedAt, 5 * kIdleClip, 0.1);
  const auto dies = AnimalRecords("die");
  ASSERT_EQ(dies.size(), 1u);
  const int coins = dies[0]["coins"];
  EXPECT_GE(coins, 3);
  EXPECT_LE(coins, 5);
  int spawned = 0;
  for (const nlohmann::json& c : Records("coin"))
    if (c["event"] == "spawn") {
      ++spawned;
      const glm::vec3 at(c["pos"][0].get<float>(), c["pos"][1].get<float>(), c["pos"][2].get<float>());
      EXPECT_LE(glm::distance(at, diedAt + glm::vec3(0, 0.2f, 0)), 1.001f);
    }
  EXPECT_EQ(spawned, coins);
  EXPECT_EQ(AnimalRecords("walk").size(), 1u);
  EXPECT_EQ(LiveAnimal(), nullptr) << "back in the pool";
}

// An animal taken again from the pool stands upright and counts its idle clips from zero, even
// after a death that turned it upside down.
TEST_F(AnimalLife, TakenAgainFromThePoolItIsUprightAndCountsFromZero) {
  Animal* animal = WaitForAnimal();
  ASSERT_TRUE(animal);
  engine::GameObject* first = animal->gameObject();
  rt.RunFor(2 * kIdleClip + 0.1);
  ASSERT_EQ(animal->_idleEndCount, 2);
  animal->SetAnimation(AnimStage::Die);  // the death clip: upside down, then its end event
  rt.Frame();
  EXPECT_FLOAT_EQ(animal->transRotate->localScale().y, -1);
  ASSERT_TRUE(game.RunUntil([&] { return !first->activeSelf(); }, 120)) << "the death clip's end event ended its life";

  AnimalController::ins->SpawnAnimal();
  Animal* again = LiveAnimal();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->gameObject(), first) << "the pool gave the same animal back";
  EXPECT_EQ(again->transRotate->localScale(), glm::vec3(1));
  EXPECT_EQ(again->_idleEndCount, 0);
  EXPECT_TRUE(again->_isTrigger);
  rt.RunFor(5 * kIdleClip - 0.2);
  EXPECT_EQ(again->ani_stage, AnimStage::Idle);
  rt.RunFor(0.4);
  EXPECT_EQ(again->ani_stage, AnimStage::Walk) << "five fresh idle clips, then the walk";
}

// What meets the animal's volume decides. A racer's body is knocked down; a ball kills a
// killable animal (the ball's owner cheers) but a boss knocks the ball's owner down instead.
struct ContactCase {
  const char* name;
  AnimalName animal;  // Elephant: the normal kind; Fox: the boss
  int racer;          // lane of the racer that runs into it
  float ball;         // its ball; 0: its body meets the animal
  float gap;          // metres from the animal's position to the ball's centre, body well clear
  bool animalDies;
  bool racerDown;
};

class AnimalContact : public IslandLife, public ::testing::WithParamInterface<ContactCase> {
 protected:
  CharacterBase& Racer(int lane) { return lane == 0 ? static_cast<CharacterBase&>(*player) : *bots[size_t(lane - 1)]; }
};

TEST_P(AnimalContact, DecidesWhoGoesDown) {
  const ContactCase& c = GetParam();
  Animal* animal = WaitForAnimal();
  ASSERT_TRUE(animal);
  if (c.animal != AnimalName::Elephant) {
    // Another kind where the level would put one: from its registry row, at a spot of its own.
    const AnimalInfo* row = GameManager::ins->GetAnimal(c.animal);
    ASSERT_TRUE(row && row->obj);
    engine::GameObject* go = SimplePool::Spawn(row->obj, {0, 0, 7}, glm::quat(1, 0, 0, 0));
    animal = go->GetComponent<Animal>();
    ASSERT_TRUE(animal);
    animal->SetupSpawn(0);
  }
  game.StartRace();
  CharacterBase& racer = Racer(c.racer);
  const double contactAt = rt.time().time;
  const glm::vec3 at = animal->transform()->position();
  if (c.ball > 0) {
    GiveBall(racer, c.ball);
    // The ball's edge into the animal from behind the racer's back, the body well clear of it.
    const glm::vec3 reach = racer.objSnowRotate->position() - racer.transform()->position();
    const glm::vec3 back = glm::normalize(glm::vec3(reach.x, 0, reach.z));
    PlaceBallAt(racer, at - back * c.gap + glm::vec3(0, reach.y, 0));
  } else {
    GiveBall(racer, 0);
    Teleport(racer, at + glm::vec3(0.2f, 0, 0.2f));
  }
  rt.RunFrames(2);
  EXPECT_EQ(racer._stage == CharacterStage::Die, c.racerDown);
  EXPECT_EQ(animal->_isTrigger, !c.animalDies) << "a hit ends its killable time";
  rt.RunFor(Animal::kHitSeconds + 0.1);
  EXPECT_EQ(!animal->gameObject()->activeSelf(), c.animalDies);

  const auto hits = Records("hit");
  EXPECT_EQ(hits.size(), c.racerDown ? 1u : 0u);
  if (c.racerDown && !hits.empty()) {
    EXPECT_EQ(hits[0]["racer"], c.racer);
  }
  EXPECT_EQ(AnimalRecords("die").size(), c.animalDies ? 1u : 0u);
  // The emotes asked for since the contact (shown, or dropped while another bubble was open).
  bool cheered = false, sad = false;
  for (const nlohmann::json& e : Records("emote"))
    if (e["racer"] == c.racer && e["gt"].get<double>() >= contactAt - 1e-6) {
      cheered |= e["fun"].get<bool>();
      sad |= !e["fun"].get<bool>();
    }
  if (c.animalDies) {
    EXPECT_TRUE(cheered) << "the ball's owner cheers";
  }
  EXPECT_EQ(sad, c.racerDown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimalContact,
    ::testing::Values(ContactCase{"PlayerBallKillsElephant", AnimalName::Elephant, 0, 6, 1.6f, true, false},
                      ContactCase{"BotBallKillsElephant", AnimalName::Elephant, 2, 6, 1.6f, true, false},
                      ContactCase{"BotBallKillsChicken", AnimalName::Chicken, 1, 8, 1.0f, true, false},
                      ContactCase{"FoxBossDownsThePlayer", AnimalName::Fox, 0, 6, 1.2f, false, true},
                      ContactCase{"FoxBossDownsABot", AnimalName::Fox, 3, 6, 1.2f, false, true},
                      ContactCase{"ElephantDownsThePlayersBody", AnimalName::Elephant, 0, 0, 0, false, true},
                      ContactCase{"ElephantDownsABotsBody", AnimalName::Elephant, 1, 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Hit while it walks: it turns round and is knocked 1 to 2 m away from the ball over 0.5 s, and
// its walk goes on underneath until it dies.
TEST_F(AnimalLife, HitDuringItsWalkIsKnockedAwayFromTheBallWhileTheWalkGoesOn) {
  Animal* animal = WaitForAnimal();
  ASSERT_TRUE(animal);
  ASSERT_TRUE(game.RunUntil([&] { return animal->ani_stage == AnimStage::Walk; }, 60 * 20));
  rt.RunFor(0.5);
  game.StartRace();
  AIPlayer& bot = *bots[0];
  GiveBall(bot, 6);
  const glm::vec3 reach = bot.objSnowRotate->position() - bot.transform()->position();
  const glm::vec3 back = glm::normalize(glm::vec3(reach.x, 0, reach.z));
  PlaceBallAt(bot, animal->transform()->position() - back * 1.6f + glm::vec3(0, reach.y, 0));
  const int walking = engine::Tween::CountOf(animal->gameObject());
  ASSERT_TRUE(game.RunUntil([&] { return !animal->_isTrigger; }, 5));
  const glm::vec3 hitAt = animal->transform()->position();
  const glm::vec3 ball = bot.objSnowRotate->position();
  EXPECT_EQ(engine::Tween::CountOf(animal->gameObject()), walking + 1) << "the walk runs on under the push";
  rt.RunFor(Animal::kHitSeconds - 0.05);
  ASSERT_TRUE(animal->gameObject()->activeSelf());
  const glm::vec3 pushed = animal->transform()->position() - hitAt;
  const float distance = glm::length(pushed);
  EXPECT_GE(distance, 0.9f * Animal::kHitPushMin);
  EXPECT_LE(distance, Animal::kHitPushMax);
  EXPECT_GT(glm::dot(glm::normalize(pushed), glm::normalize(hitAt - ball)), 0.95f) << "away from the ball";
  EXPECT_NEAR(std::abs(animal->transRotate->localEulerAngles().y - 180), 0, 20) << "turned round";
  rt.RunFor(0.2);
  EXPECT_FALSE(animal->gameObject()->activeSelf());
}

// A racer rolls its ball into the elephant and runs straight on through where it stood. The
// ball kills it; the dying animal, knocked away ahead of the ball, floors nobody: not the racer
// that killed it, whatever the draws of the seed (where the animal faces, how far it flies).
// The player runs on the stick, as a person's thumb holds it; a bot is walked along the same
// line step by step.
struct RunCase {
  uint64_t seed;
  int racer;  // lane
};

class RunIntoTheElephant : public IslandLife, public ::testing::WithParamInterface<RunCase> {
 protected:
  RunIntoTheElephant() : IslandLife(GetParam().seed) {}
  CharacterBase& Racer(int lane) { return lane == 0 ? static_cast<CharacterBase&>(*player) : *bots[size_t(lane - 1)]; }
};

TEST_P(RunIntoTheElephant, TheKillerRunsOnAndIsNotKnockedDown) {
  const RunCase& c = GetParam();
  Animal* animal = WaitForAnimal();
  ASSERT_TRUE(animal);
  game.StartRace();
  CharacterBase& racer = Racer(c.racer);
  GiveBall(racer, 4);
  // From 4 m off, on the racer's own side of the animal, heading for its middle.
  const glm::vec3 target = animal->transform()->position();
  glm::vec3 start = racer.transform()->position();
  start.y = target.y;
  const glm::vec3 heading = glm::normalize(glm::vec3(target.x - start.x, 0, target.z - start.z));
  Teleport(racer, target - heading * 4.0f);
  auto* bot = dynamic_cast<AIPlayer*>(&racer);
  if (bot) {
    // Off its route, facing the animal: its ball is ahead of it, as when it runs there itself.
    bot->StopAllRoutines();
    engine::Tween::KillAll(bot->transform());
    bot->transRotate->setRotation(glm::quatLookAtLH(heading, glm::vec3(0, 1, 0)));
  }

  VirtualFinger finger;
  constexpr float kRunSpeed = 6;  // m/s of the walked bot
  bool killed = false;
  double killedAt = 0;
  for (int f = 0; f < 60 * 4 && (!killed || rt.time().time < killedAt + 1.5); ++f) {
    if (bot) {
      Teleport(racer, racer.transform()->position() + heading * (kRunSpeed / 60));
    } else {
      finger.Hold({heading.x, heading.z});
    }
    rt.Frame();
    if (!killed && !animal->_isTrigger) {
      killed = true;
      killedAt = rt.time().time;
    }
    ASSERT_NE(racer._stage, CharacterStage::Die) << "knocked down " << rt.time().time - killedAt << " s after the kill";
  }
  finger.Release();
  ASSERT_TRUE(killed) << "the ball never met the elephant";
  EXPECT_GT(glm::dot(racer.transform()->position() - target, heading), 0.5f) << "it ran on past where the animal stood";
  EXPECT_EQ(AnimalRecords("hit").size(), 1u);
  EXPECT_EQ(AnimalRecords("die").size(), 1u);
  for (const nlohmann::json& h : Records("hit")) EXPECT_NE(h["racer"], c.racer) << h.dump();
}

std::vector<RunCase> RunCases() {
  std::vector<RunCase> cases;
  for (uint64_t seed = 1; seed <= 5; ++seed)
    for (int racer : {0, 1, 2, 3}) cases.push_back({seed, racer});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RunIntoTheElephant, ::testing::ValuesIn(RunCases()), [](const auto& info) {
  return (info.param.racer == 0 ? std::string("Player") : "Bot" + std::to_string(info.param.racer)) + "Seed" +
         std::to_string(info.param.seed);
});

}  // namespace
}  // namespace kelvora::test
