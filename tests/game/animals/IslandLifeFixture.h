#pragma once
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

#include "game/animals/Animal.h"
#include "game/animals/AnimalController.h"
#include "game/level/GameManager.h"
#include "game/racers/AIPlayer.h"
#include "game/racers/PlayerController.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/ShippedGame.h"

namespace kelvora::test {

// The shipped game headless (the real Loading and Main scenes) up to the home screen of level
// index 0, with the trace written to a temporary file so the tests read what tools outside read.
// Racers and animals are placed the way the level would put them; nothing is added to the scenes.
class IslandLife : public ::testing::Test {
 protected:
  explicit IslandLife(uint64_t seed = 4) : game(seed) {}

  void SetUp() override {
    ASSERT_TRUE(engine::Trace::Open(_tracePath));
    game.BootToHome(0);
    if (HasFatalFailure()) return;
    player = rt.world().FindObjectOfType<PlayerController>();
    rt.world().FindObjectsOfType<AIPlayer>(bots);
    std::sort(bots.begin(), bots.end(), [](AIPlayer* a, AIPlayer* b) { return a->idCharacter < b->idCharacter; });
    ASSERT_TRUE(player && bots.size() == 3 && AnimalController::ins);
  }
  void TearDown() override { engine::Trace::Close(); }

  // Every trace record of that kind written so far.
  std::vector<nlohmann::json> Records(const std::string& ev) {
    engine::Trace::Close();  // flushes; the file is read and started afresh
    std::ifstream in(_tracePath);
    for (std::string line; std::getline(in, line);) _records.push_back(nlohmann::json::parse(line));
    in.close();
    EXPECT_TRUE(engine::Trace::Open(_tracePath));
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& r : _records)
      if (r["ev"] == ev) out.push_back(r);
    return out;
  }
  std::vector<nlohmann::json> AnimalRecords(const std::string& event) {
    std::vector<nlohmann::json> out;
    for (const nlohmann::json& r : Records("animal"))
      if (r["event"] == event) out.push_back(r);
    return out;
  }

  // The animal out on the island, or null.
  Animal* LiveAnimal() { return rt.world().FindObjectOfType<Animal>(); }
  // Runs until the spawner has put its animal out.
  Animal* WaitForAnimal() {
    EXPECT_TRUE(game.RunUntil([&] { return LiveAnimal() != nullptr; }, 60 * 5)) << "no animal came out";
    return LiveAnimal();
  }

  // Puts a racer somewhere at once, its body included.
  static void Teleport(CharacterBase& racer, const glm::vec3& at) {
    racer.transform()->setPosition(at);
    if (auto* body = racer.GetComponent<engine::Rigidbody>()) body->velocity = glm::vec3(0);
  }
  // Gives a racer a ball of that size (0: none), facing +z.
  static void GiveBall(CharacterBase& racer, float size) {
    racer.objSnow->gameObject()->SetActive(size > 0);
    racer.objSnow->setLocalScale(glm::vec3(size));
  }
  // Puts a racer so that the centre of its ball is at `ballCentre`.
  static void PlaceBallAt(CharacterBase& racer, const glm::vec3& ballCentre) {
    const glm::vec3 offset = racer.objSnowRotate->position() - racer.transform()->position();
    Teleport(racer, ballCentre - offset);
  }

  engine::test::TempFolder _folder;
  std::string _tracePath = _folder.path("trace.jsonl");
  std::vector<nlohmann::json> _records;
  ShippedGame game;
  engine::Runtime& rt = game.rt;
  PlayerController* player = nullptr;
  std::vector<AIPlayer*> bots;
};

}  // namespace kelvora::test
