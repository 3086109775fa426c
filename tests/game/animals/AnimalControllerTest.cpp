#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/tween/Tween.h"

#include "game/animals/AnimalController.h"
#include "game/maps/MapManager.h"

#include "tests/game/animals/IslandLifeFixture.h"

namespace kelvora::test {
namespace {

using Spawner = IslandLife;

// The shipped level scene puts out one elephant at the origin, out of a puff of smoke, 3 s after
// the scene came to exist, and never a second one.
TEST_F(Spawner, PutsOutOneElephantThreeSecondsIntoTheLevel) {
  double mainLoadedAt = -1;
  for (const nlohmann::json& r : Records("scene"))
    if (r["name"] == "Main") mainLoadedAt = r["gt"].get<double>();
  ASSERT_GE(mainLoadedAt, 0);
  Animal* animal = WaitForAnimal();
  ASSERT_TRUE(animal);
  EXPECT_EQ(animal->animalName, AnimalName::Elephant);
  EXPECT_EQ(animal->type, AnimalType::Normal);
  EXPECT_TRUE(animal->_isTrigger);
  EXPECT_EQ(animal->_islandIndex, 0);
  EXPECT_EQ(animal->_idleEndCount, 0);
  EXPECT_NEAR(glm::length(animal->transform()->position()), 0, 1e-5f);
  EXPECT_GT(animal->_info.speed, 0);
  EXPECT_EQ(AnimalController::ins->numBoss, 1);

  const auto spawns = AnimalRecords("spawn");
  ASSERT_EQ(spawns.size(), 1u);
  EXPECT_EQ(spawns[0]["name"], "Elephant");
  EXPECT_EQ(spawns[0]["island"], 0);
  EXPECT_NEAR(spawns[0]["gt"].get<double>() - mainLoadedAt, 3, 0.1);
  // The smoke puff it came out of.
  int smoke = 0;
  for (engine::GameObject* root : rt.world().roots(1))
    if (root->name().find("Smoke") != std::string::npos && root->activeSelf()) ++smoke;
  EXPECT_EQ(smoke, 1);

  rt.RunFor(6);
  EXPECT_EQ(AnimalRecords("spawn").size(), 1u) << "a level gets one animal";
}

// Whether the first island gets its animal depends on where the player is when the spawner
// decides: anywhere before the last island, yes; already on the last island, no, not later either.
struct StageCase {
  const char* name;
  int stage;  // the player's stage index; -1: the last island
  bool spawns;
};

class SpawnerStage : public IslandLife, public ::testing::WithParamInterface<StageCase> {};

TEST_P(SpawnerStage, SpawnsUnlessThePlayerIsOnTheLastIsland) {
  const int last = int(MapManager::ins->listIsland.size()) - 1;
  const int stage = GetParam().stage < 0 ? last : GetParam().stage;
  if (AnimalController::ins->numBoss == 0 && stage != 0) {
    // Where a crossing leaves the player: on that island (past the finish line of the last), stage
    // set; beside the island's booster pad, whose question would hold the race still.
    Teleport(*player, MapManager::ins->listIsland[size_t(stage)]->transform()->position() + glm::vec3(-4, 0, 8));
    player->SetStage(stage);
  }
  ASSERT_EQ(AnimalController::ins->numBoss, 0) << "the spawner decided before the test could place the player";
  rt.RunFor(AnimalController::kSpawnAfterSeconds + 1);
  EXPECT_EQ(AnimalController::ins->numBoss, 1);
  EXPECT_EQ(LiveAnimal() != nullptr, GetParam().spawns);
  rt.RunFor(5);
  EXPECT_EQ(AnimalRecords("spawn").size(), GetParam().spawns ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpawnerStage,
                         ::testing::Values(StageCase{"StartIsland", 0, true}, StageCase{"SecondIsland", 1, true},
                                           StageCase{"LastIsland", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
