#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Template.h"

#include "game/foundation/SceneSingleton.h"

namespace kelvora {

class Animal;

// The animal spawner of the level scene. 3 s after it comes to exist (not after the race starts)
// it decides, once per level run, whether the first island gets its animal: an elephant puffing
// out of smoke at the world origin, unless the player is already on the last island.
class AnimalController : public SceneSingleton<AnimalController> {
 public:
  // Authored beside the level controller's registry; the spawner reads the level controller's.
  engine::TemplateRef animalRegister;
  // 0 until the spawner has decided, then 1: a level gets at most one animal.
  int numBoss = 0;
  int numEnemy = 0;      // authored; read by nothing
  float _countTime = 0;  // seconds since the spawner exists (until it decides)
  // The animal it spawned (from the pool: inactive again once it is gone).
  engine::Ref<Animal> spawned;

  static void reflect(engine::Reflector& r) {
    SceneSingleton<AnimalController>::reflect(r);
    r.field("animalRegister", &AnimalController::animalRegister)
        .field("numBoss", &AnimalController::numBoss)
        .field("numEnemy", &AnimalController::numEnemy)
        .field("_countTime", &AnimalController::_countTime);
  }

  void Update() override;
  // An elephant from the pool at the origin, turned a random yaw, roaming island 0.
  void SpawnAnimal();

  static constexpr float kSpawnAfterSeconds = 3;
};

}  // namespace kelvora
