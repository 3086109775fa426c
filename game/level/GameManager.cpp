/*
 * Takes a level from its stored index to a laid-out map, a running race and the end screen. Awake
 * settles the level early, and ie_Start reads it again, builds the map and waits for the other
 * scene singletons before it reports the set-up done. A hand-built map that cannot be used gives
 * way to a generated one, and a missing collaborator is mostly logged, not fatal. StartGame and
 * SetEndGame then switch the panels, while the spawn helpers serve effects and coins from
 * SimplePool.
 */
#include "game/level/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/reflect/Reflect.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/animals/AnimalInfo.h"
#include "game/animals/AnimalScripable.h"
#include "game/foundation/GameHelper.h"
#include "game/foundation/SimplePool.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Timer.h"
#include "game/level/ItemGold.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/profile/ProgressMerge.h"
#include "game/racers/CharacterBase.h"
#include "game/screens/CanvasManager.h"

namespace kelvora {

ENGINE_COMPONENT(GameManager);

void GameManager::reflect(engine::Reflector& r) {
  r.field("fx_firework", &GameManager::fx_firework);
  r.field("fx_SnowBreak", &GameManager::fx_SnowBreak);
  r.field("fx_Smoke", &GameManager::fx_Smoke);
  r.field("isGamePlaying", &GameManager::isGamePlaying);
  r.field("humanName", &GameManager::humanName);
  r.field("player", &GameManager::player);
  r.field("mapParent", &GameManager::mapParent);
  r.field("listMap", &GameManager::listMap);
  r.field("mapGen", &GameManager::mapGen);
  r.field("animalRegister", &GameManager::animalRegister);
  r.field("objCoin", &GameManager::objCoin);
  r.field("level", &GameManager::level);
  r.field("idChar", &GameManager::idChar);
  r.field("isSetupDone", &GameManager::isSetupDone);
}

// Every result lies between 0 and kMaxLevel, whatever the store holds: -3 gives 0, and 1000005
// gives 999999. Without a running engine there is no store to ask, so the answer is 0.
int GameManager::ReadStoredLevel() {
  if (!engine::Runtime::Current()) return 0;
  const std::string key(StoredKeys::LEVEL.name);
  // Checked before GetInt, so that a value of another kind is reported as such and not taken for a
  // level.
  if (const std::string other = StoredKeys::OtherKindValue(StoredKeys::LEVEL); !other.empty()) {
    engine::Log::Error("stored \"" + key + "\" is " + other + ", not a whole number; playing level index 0");
    return 0;
  }
  const int stored = StoredKeys::GetInt(StoredKeys::LEVEL);
  if (stored < 0) {
    engine::Log::Error("stored \"" + key + "\" is " + std::to_string(stored) +
                       ", not a level index; playing level index 0");
    return 0;
  }
  if (stored > kMaxLevel) {
    engine::Log::Error("stored \"" + key + "\" is " + std::to_string(stored) +
                       ", past the last level; playing level index " + std::to_string(kMaxLevel));
    return kMaxLevel;
  }
  return stored;
}

std::string GameManager::StartLevelEventName(int level) { return "start_level_" + GameHelper::ConvetIndex(level + 1); }

void GameManager::Awake() {
  ins = this;
  isSetupDone = false;
  level = ReadStoredLevel();
  // The callback changes only level; a map that is already laid out is not rebuilt.
  _storedProgressListener = StoredKeys::ListenForStoredProgress(
      [this] { level = ProgressMerge::Levels(StoredKeys::GetInt(StoredKeys::LEVEL), level); });
}

void GameManager::OnDestroy() {
  // The listener holds a bare pointer to this object, so it must be removed before the object goes
  // away.
  if (_storedProgressListener) StoredKeys::StopListening(_storedProgressListener);
  _storedProgressListener = 0;
}

void GameManager::Start() { StartRoutine(ie_Start()); }

engine::Routine GameManager::ie_Start() {
  // Read again because the stored value may have changed between Awake and the first frame, and
  // the map must match it.
  level = ReadStoredLevel();
  AdsManager* ads = AdsManager::Instance.get();
  if (ads) ads->SetAdResume(true);
  // In test-map mode nothing is built here, yet the wait below still needs a live MapManager.
  if (!ads || !ads->IS_TEST_MAP) BuildMap();

  // The lines after this use CanvasManager::ins without a null check. If one of the three never
  // appears, the routine keeps waiting and isSetupDone stays false.
  co_await engine::WaitUntil([] { return CanvasManager::ins && MapManager::ins && ConnectorManager::ins; });

  CanvasManager::ins->ShowRate();
  isSetupDone = true;
  idChar = 1;
  isGamePlaying = false;
}

void GameManager::BuildMap() {
  // Index 4 still tries listMap and index 5 goes straight to the generator; a false return from
  // the hand-built attempt also ends up there.
  if (level < kHandBuiltLevels && BuildHandBuiltMap()) return;
  BuildGeneratedMap();
}

bool GameManager::BuildHandBuiltMap() {
  if (listMap.empty()) {
    engine::Log::Error("GameManager: listMap holds no hand-built map; level index " + std::to_string(level) +
                       " gets a generated map");
    return false;
  }
  // Wraps when there are fewer maps than hand-built levels: with three maps, level index 4 uses
  // map 1. The empty list was turned away above, so the divisor is not zero.
  const size_t index = size_t(level) % listMap.size();
  const engine::Template* source = listMap[index].get();
  if (!source) {
    engine::Log::Error("GameManager: listMap[" + std::to_string(index) + "] ('" + listMap[index].name() +
                       "') does not load; level index " + std::to_string(level) + " gets a generated map");
    return false;
  }
  // Tested on the prototype before anything is cleared or created, so a rejected map leaves the
  // scene as it was. The unchecked GetComponent call after Instantiate relies on this test.
  if (!source->prototype()->GetComponent<MapManager>()) {
    engine::Log::Error("GameManager: listMap[" + std::to_string(index) + "] ('" + source->name() +
                       "') has no MapManager on its root; level index " + std::to_string(level) +
                       " gets a generated map");
    return false;
  }
  engine::Transform* parent = mapParent ? mapParent->transform() : nullptr;
  // The map parent is cleared at once; with this object inside it, that would destroy the
  // level controller in the middle of its own set-up.
  if (parent && transform()->IsChildOf(parent)) {
    engine::Log::Error("GameManager: mapParent ('" + parent->gameObject()->name() +
                       "') holds the GameManager itself; the hand-built map is placed at the scene root");
    parent = nullptr;
  } else if (parent) {
    // Removes whatever the parent already holds, so that the new map does not share the place with
    // an earlier one.
    GameHelper::RemoveAllChildOnEditor(parent);
  } else {
    engine::Log::Error("GameManager: mapParent is not set; the hand-built map is placed at the scene root");
  }
  engine::GameObject* map = gameObject()->world().Instantiate(*source, glm::vec3(0), glm::quat(1, 0, 0, 0), parent);
  map->GetComponent<MapManager>()->GenMap();
  return true;
}

// This is the last resort: when it fails, the level has no map, and the error in the log is the
// only sign of it here.
void GameManager::BuildGeneratedMap() {
  if (MapManager* builder = mapGen.get()) {
    // The builder clears its children before it lays out a map (see above).
    if (transform()->IsChildOf(builder->transform())) {
      engine::Log::Error("GameManager: mapGen ('" + builder->gameObject()->name() +
                         "') holds the GameManager itself; level index " + std::to_string(level) + " has no map");
      return;
    }
    builder->AutoGenMap();
    return;
  }
  engine::Log::Error("GameManager: mapGen is not set; level index " + std::to_string(level) + " has no map");
}

// Neither analytics nor the canvas is required; without them the race still starts, because
// isGamePlaying is set outside both branches.
void GameManager::StartGame() {
  const std::string event = StartLevelEventName(level);
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
    analytics->LogEvent(event, "", 0);
  else
    engine::Log::Warning("GameManager: no AnalyticsManager; event " + event + " not sent");
  if (CanvasManager* canvas = CanvasManager::ins.get()) {
    if (canvas->panelIngame) canvas->panelIngame->Open();
    if (canvas->panelHome) canvas->panelHome->SetActive(false);
  }
  isGamePlaying = true;
  engine::Trace::Begin("race_start").Int("level", level);
}

// Puts back the same two values that end ie_Start; level and isSetupDone are left alone.
void GameManager::Setup() {
  idChar = 1;
  isGamePlaying = false;
}

// Returns the number before advancing it: with idChar at 1 the caller gets 1 and the next caller
// gets 2.
int GameManager::GetIdChar() { return idChar++; }

void GameManager::SetEndGame(int id, CharacterBase* character) {
  CanvasManager* canvas = CanvasManager::ins.get();
  if (!canvas) {
    engine::Log::Error("GameManager: no CanvasManager to show the end of level (winner lane " + std::to_string(id) +
                       ")");
    return;
  }
  // The in-race panel is hidden before the end panel is filled, and either may be absent.
  if (canvas->panelIngame) canvas->panelIngame->gameObject()->SetActive(false);
  if (canvas->panelEndGame) canvas->panelEndGame->Setup(id, character);
}

// The result points into the registry template's own list, so callers must not delete it or keep
// it beyond that template.
const AnimalInfo* GameManager::GetAnimal(AnimalName name) const {
  const engine::Template* t = animalRegister.get();
  const AnimalScripable* registry = t ? t->prototype()->GetComponent<AnimalScripable>() : nullptr;
  if (!registry) return nullptr;
  for (const AnimalInfo& info : registry->listAnimalRegister)
    if (info.name == name) return &info;
  return nullptr;
}

void GameManager::SpawnSmoke(const glm::vec3& pos, const glm::vec3& scale, float timeAlice) {
  engine::GameObject* smoke = SimplePool::Spawn(fx_Smoke, pos, glm::quat(1, 0, 0, 0));
  if (!smoke) return;
  smoke->transform()->setLocalScale(scale);
  // The puff may be gone before the timer fires, so the callback holds a Ref and tests it instead
  // of keeping a bare pointer.
  engine::Ref<engine::GameObject> puff(smoke);
  Timer::Schedule(this, timeAlice, [puff] {
    if (puff) engine::Destroy(puff.get());
  });
}

void GameManager::SpawnCoin(int numCoin, const glm::vec3& pos) {
  engine::Random& random = engine::Random::Global();
  for (int i = 0; i < numCoin; ++i) {
    // The random offset is at most one unit long, and the extra 0.2 shifts the whole cloud of
    // coins upwards.
    const glm::vec3 at = pos + random.InsideUnitSphere() + glm::vec3(0, 0.2f, 0);
    engine::GameObject* coin = SimplePool::Spawn(objCoin, at, glm::quat(1, 0, 0, 0));
    ItemGold* gold = coin ? coin->GetComponent<ItemGold>() : nullptr;
    // Every coin comes from the same template, so the first failure ends the loop with one log
    // line instead of one per coin. An object without ItemGold goes back to the pool first.
    if (!gold) {
      engine::Log::Error("GameManager: objCoin ('" + objCoin.name() + "') gives no ItemGold; no coins spilled");
      if (coin) SimplePool::Despawn(coin);
      return;
    }
    // The worth is drawn anew for each coin; n = 80, for example, gives 80 x 20 = 1600.
    const int n = random.Range(kCoinStepsMin, kCoinStepsMax);
    gold->Setup(n * kCoinStep);
  }
}

}  // namespace kelvora
