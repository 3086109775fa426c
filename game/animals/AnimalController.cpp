/*
 * Counts frame time up to a delay, then makes one spawn decision. Update checks the player and the
 * map. SpawnAnimal looks up the registry row, takes an object from the pool and arms its Animal
 * for island 0.
 */
#include "game/animals/AnimalController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include "game/animals/Animal.h"
#include "game/foundation/SimplePool.h"
#include "game/level/GameManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalController);

void AnimalController::Update() {
  _countTime += engine::Time::deltaTime();
  if (_countTime <= kSpawnAfterSeconds || numBoss != 0) return;
  _countTime = 0;
  // Set before the checks, so a missing player or map, or a failed spawn, also uses up the one
  // attempt.
  numBoss = 1;
  const GameManager* gm = GameManager::ins.get();
  const CharacterBase* player = gm ? gm->player.get() : nullptr;
  const MapManager* map = MapManager::ins.get();
  if (!player || !map) {
    engine::Log::Warning("AnimalController: no player or no map 3 s into the level; no animal this level");
    return;
  }
  // With 3 islands, curStage 0 and 1 spawn and 2 does not; the cast makes an empty list give -1
  // instead of wrapping.
  if (player->curStage < int(map->listIsland.size()) - 1) SpawnAnimal();
}

void AnimalController::SpawnAnimal() {
  GameManager* gm = GameManager::ins.get();
  const AnimalInfo* row = gm ? gm->GetAnimal(AnimalName::Elephant) : nullptr;
  if (!row || !row->obj) {
    engine::Log::Error("AnimalController: the animal registry has no Elephant row with a template; no animal spawned");
    return;
  }
  const float yaw = float(engine::Random::Global().Range(0, 359));
  engine::GameObject* go = SimplePool::Spawn(row->obj, glm::vec3(0), engine::EulerToQuat({0, yaw, 0}));
  Animal* animal = go ? go->GetComponent<Animal>() : nullptr;
  if (!animal) {
    engine::Log::Error("AnimalController: template '" + row->obj.name() +
                       "' has no Animal on its root; no animal spawned");
    if (go) SimplePool::Despawn(go);
    return;
  }
  animal->SetupSpawn(0);
  spawned = animal;
  // gm is not null here: without it row would be null too.
  gm->SpawnSmoke({0, 1, 0}, {2, 2, 2}, 3);
}

}  // namespace kelvora
