#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include "game/animals/AnimalName.h"

namespace engine {
class GameObject;
class Reflector;
}  // namespace engine

namespace kelvora {

struct AnimalInfo;
class CharacterBase;
class MapManager;

// The level controller of the main scene, one per level run (the scene is loaded anew for
// every run, so it never resets itself). On its first frame it reads the stored level index,
// has that level's map laid out (hand-built for indices 0 to 4, generated from 5 on), waits
// for the screen holder, the map builder and the connector registry, and marks the level set
// up. It starts the race, hands lane numbers to bots, passes the result to the end screen, and
// holds the effect templates and registries that other parts spawn from.
class GameManager : public engine::Component {
 public:
  // Levels above this are not a player's: a stored index past it is clamped (level + 1 must
  // never overflow, for the level names and the bots' speed).
  static constexpr int kMaxLevel = 999999;
  // Level indices below this use the hand-built maps of listMap.
  static constexpr int kHandBuiltLevels = 5;
  // A spilled coin is worth kCoinStep x n, n drawn from kCoinStepsMin to kCoinStepsMax.
  static constexpr int kCoinStep = 20, kCoinStepsMin = 75, kCoinStepsMax = 99;

  // The live instance; set at creation.
  static inline engine::Ref<GameManager> ins;

  // Effect templates: fireworks at the finish, the snowball break, a smoke puff.
  engine::TemplateRef fx_firework;
  engine::TemplateRef fx_SnowBreak;
  engine::TemplateRef fx_Smoke;
  // True from StartGame until the race is decided; the racers' controls and the finish only
  // act while it holds.
  bool isGamePlaying = false;
  // Registry template of the bots' names.
  engine::TemplateRef humanName;
  // The human racer of the scene.
  engine::Ref<CharacterBase> player;
  // Parent under which a hand-built map is placed.
  engine::Ref<engine::GameObject> mapParent;
  // Hand-built maps (templates whose root carries a MapManager), by level index.
  std::vector<engine::TemplateRef> listMap;
  // The scene's map builder, for generated maps.
  engine::Ref<MapManager> mapGen;
  // Registry template of the animal kinds (root component AnimalScripable).
  engine::TemplateRef animalRegister;
  // Coin pickup spilled by dead animals.
  engine::TemplateRef objCoin;
  // Zero-based level index; the player sees level + 1.
  int level = 0;
  // Next lane number to hand to a bot; 1 once the level is set up.
  int idChar = 0;
  // True once the map exists and the start-up routine has finished.
  bool isSetupDone = false;

  static void reflect(engine::Reflector& r);

  // Also reads the stored level, so that scene objects enabled before the first frame (the sky
  // and water choice) already see this run's level.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts the race: the level-start event, the in-race overlay, isGamePlaying.
  void StartGame();
  void Setup();
  // The next bot lane: 1, 2, 3 ... in the order of asking.
  int GetIdChar();
  // The race is decided: `id` is the lane of the racer that reached the finish first.
  void SetEndGame(int id, CharacterBase* character);
  // The first registry row of that animal kind, or null.
  const AnimalInfo* GetAnimal(AnimalName name) const;
  // A pooled smoke puff at pos, scaled, destroyed after timeAlice seconds.
  void SpawnSmoke(const glm::vec3& pos, const glm::vec3& scale, float timeAlice);
  // Spills numCoin coins (objCoin from the pool) within a metre of pos, each worth 20 x (75 to 99).
  void SpawnCoin(int numCoin, const glm::vec3& pos);

  // "start_level_" and the player-facing number in three digits: level 0 gives start_level_001.
  static std::string StartLevelEventName(int level);
  // The stored level index; a missing key is 0, a negative value is reported and read as 0.
  static int ReadStoredLevel();

 private:
  // A run that could not read the store at start plays on, once it can, from the higher level.
  int _storedProgressListener = 0;
  engine::Routine ie_Start();
  // Lays out this level's map: listMap[level mod count] for hand-built levels, else mapGen's.
  void BuildMap();
  bool BuildHandBuiltMap();
  void BuildGeneratedMap();
};

}  // namespace kelvora
