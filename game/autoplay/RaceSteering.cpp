#include "game/autoplay/RaceSteering.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/animals/Animal.h"
#include "game/animals/AnimalController.h"
#include "game/crossings/Bridge.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/IsLandManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

namespace {
constexpr float kReached = 1.3f;         // a loop waypoint this close counts as reached
constexpr float kMinLeg = 4;             // loop legs are at least this long
constexpr float kLaneTolerance = 0.35f;  // how far off the lane's centre the pilot may enter
constexpr float kLineUpDistance = 3;     // lined up with the lane from this far before the deck
constexpr float kBoardReach = 9;         // a ride of the lane this far ahead is walked into
constexpr float kDangerRadius = 3.2f;    // bots closer than this with a bigger ball are dodged
constexpr float kPickupRadius = 1.8f;    // pickups are passed at least this far away
constexpr float kAnimalRadius = 4.0f;    // animals that would knock the racer down are given this berth
constexpr float kStuckSeconds = 0.8f;
constexpr float kStuckDistance = 0.5f;
constexpr float kDeckDone = 0.01f;  // snow still owed below this: the deck is complete

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }
glm::vec2 Normalized(glm::vec2 v) {
  const float l = glm::length(v);
  return l > 1e-5f ? v / l : glm::vec2(0, 1);
}
}  // namespace

void RaceSteering::Reset() {
  _surveyed = false;
  _rides.clear();
  _rivals.clear();
  _pickups.clear();
  _animals.clear();
  _animals.reserve(4);  // a level has one animal; the look every half second then never grows it
  _animalLookAgain = 0;
  _plan = Plan::Idle;
  _loopStage = -1;
  _hasLoopTarget = false;
  _committed = false;
  _committedStage = -1;
  _watchTime = 0;
}

void RaceSteering::Survey() {
  engine::World* world = engine::World::Current();
  MapManager* map = MapManager::ins.get();
  if (!world || !map || map->listIsland.empty()) return;
  std::vector<Bridge*> bridges;
  world->FindObjectsOfType<Bridge>(bridges);
  for (Bridge* b : bridges)
    if (b->idCharacter == 0 && !IsConnectorType(b->type)) _rides.push_back({b});
  std::vector<CharacterBase*> racers;
  world->FindObjectsOfType<CharacterBase>(racers);
  GameManager* gm = GameManager::ins.get();
  for (CharacterBase* r : racers)
    if (!gm || r != gm->player.get()) _rivals.emplace_back(r);
  for (const auto& island : map->listIsland)
    if (island && island->objBooster && island->objBooster->activeInHierarchy())
      _pickups.push_back(island->objBooster->transform()->position());
  _surveyed = true;
}

glm::vec2 RaceSteering::Toward(const glm::vec3& from, const glm::vec3& to) const {
  return Normalized(Flat(to) - Flat(from));
}

bool RaceSteering::BotNear(const CharacterBase& player) const {
  for (const auto& ref : _rivals)
    if (const CharacterBase* bot = ref.get(); bot && bot->curStage >= player.curStage) return true;
  return false;
}

float RaceSteering::WantedBall(const CharacterBase& player, const Bridge& c, float remaining) const {
  const float need = remaining + kSafetyMargin;
  MapManager* map = MapManager::ins.get();
  const bool lastGap = map && c.stepNext == int(map->listIsland.size()) - 1;
  if (!lastGap || BotNear(player)) return std::min(need, player.maxScale);
  // The last island: a big ball scores more at the kick, while no bot threatens to finish first.
  return std::min(std::max(need, remaining + kKickBall), player.maxScale);
}

bool RaceSteering::Stuck(const glm::vec3& pos, float dt) {
  _watchTime += dt;
  if (glm::distance(Flat(pos), Flat(_watchFrom)) > kStuckDistance) {
    _watchFrom = pos;
    _watchTime = 0;
    return false;
  }
  if (_watchTime < kStuckSeconds) return false;
  _watchFrom = pos;
  _watchTime = 0;
  return true;
}

glm::vec2 RaceSteering::Loop(const CharacterBase& player, IsLandManager& island, float dt) {
  const glm::vec3 pos = player.transform()->position();
  const bool stuck = Stuck(pos, dt);
  if (_loopStage != player.curStage) {
    _loopStage = player.curStage;
    _hasLoopTarget = false;
  }
  if (!_hasLoopTarget || stuck || glm::distance(Flat(pos), Flat(_loopTarget)) < kReached) {
    // Pick a waypoint far enough for a proper run and clear of pickups; a few tries suffice.
    const int count = int(island.listPos.size());
    glm::vec3 best = pos + glm::vec3(0, 0, 1);
    float bestScore = -1;
    for (int attempt = 0; attempt < 6 && count > 0; ++attempt) {
      const auto& wp = island.listPos[size_t(_random.Range(0, count - 1))];
      if (!wp) continue;
      const glm::vec3 p = wp->transform()->position();
      float score = glm::distance(Flat(p), Flat(pos));
      if (score < kMinLeg) score *= 0.25f;
      for (const glm::vec3& pickup : _pickups)
        if (glm::distance(Flat(p), Flat(pickup)) < kPickupRadius * 1.5f) score *= 0.1f;
      if (score > bestScore) {
        bestScore = score;
        best = p;
      }
    }
    _loopTarget = best;
    _hasLoopTarget = true;
  }
  return Toward(pos, _loopTarget);
}

glm::vec2 RaceSteering::Avoid(const CharacterBase& player, glm::vec2 dir, float dt) {
  const glm::vec2 pos = Flat(player.transform()->position());
  const float mine = player.BallSize();
  glm::vec2 push(0);
  for (const auto& ref : _rivals) {
    const CharacterBase* bot = ref.get();
    if (!bot || bot->_stage == CharacterStage::Die || bot->BallSize() <= mine) continue;
    const glm::vec2 away = pos - Flat(bot->transform()->position());
    const float d = glm::length(away);
    if (d < kDangerRadius && d > 1e-4f) push += away / d * (kDangerRadius - d) / kDangerRadius * 2.0f;
  }
  for (const glm::vec3& pickup : _pickups) {
    const glm::vec2 away = pos - Flat(pickup);
    const float d = glm::length(away);
    if (d < kPickupRadius && d > 1e-4f) push += away / d * (kPickupRadius - d) / kPickupRadius * 1.5f;
  }
  // An animal knocks a racer down; only a ball into a killable one that is not a boss wins.
  _animalLookAgain -= dt;
  if (_animalLookAgain <= 0) {
    _animalLookAgain = 0.5f;
    _animalScratch.clear();
    _animals.clear();
    if (const AnimalController* spawner = AnimalController::ins.get()) {
      // The level's animals are the spawner's; asking it spares a walk over every component.
      if (Animal* a = spawner->spawned.get(); a && a->gameObject()->activeInHierarchy()) _animals.emplace_back(a);
    } else if (engine::World* world = engine::World::Current()) {
      world->FindObjectsOfType<Animal>(_animalScratch);
      for (Animal* a : _animalScratch) _animals.emplace_back(a);
    }
  }
  for (const engine::Ref<Animal>& ref : _animals) {
    const Animal* animal = ref.get();
    if (!animal || !animal->gameObject()->activeInHierarchy() || animal->ani_stage == AnimStage::Die) continue;
    const bool takeable = mine > 0 && animal->_isTrigger && animal->type != AnimalType::Boss;
    if (takeable) continue;
    const glm::vec2 away = pos - Flat(animal->transform()->position());
    const float d = glm::length(away);
    if (d < kAnimalRadius && d > 1e-4f) push += away / d * (kAnimalRadius - d) / kAnimalRadius * 2.5f;
  }
  return Normalized(dir + push);
}

bool RaceSteering::Decide(float dt, glm::vec2& stick) {
  GameManager* gm = GameManager::ins.get();
  CharacterBase* player = gm ? gm->player.get() : nullptr;
  if (!gm || !player || !gm->isSetupDone) {
    _plan = Plan::Idle;
    return false;
  }
  if (!_surveyed) Survey();
  if (!gm->isGamePlaying || player->isBlockControl || player->_stage == CharacterStage::Die || player->_isEndGame) {
    _plan = Plan::Idle;
    return false;
  }
  const glm::vec3 pos = player->transform()->position();

  // A slide, carriage or elevator of our lane right ahead: walk into it.
  for (const Ride& ride : _rides) {
    const Bridge* b = ride.bridge.get();
    if (!b || b->stepNext != player->curStage) continue;
    const glm::vec3 at = b->transform()->position();
    const float ahead = at.z - pos.z;
    if (ahead > -1.5f && ahead < kBoardReach && std::abs(at.x - pos.x) < 2.5f) {
      _plan = Plan::Board;
      stick = Toward(pos, at + glm::vec3(0, 0, 2));
      return true;
    }
  }

  ConnectorManager* connectors = ConnectorManager::ins.get();
  Bridge* c = connectors ? connectors->GetConnector(player->curStage, 0) : nullptr;
  if (!c) {
    // The end island: straight on to the finish.
    _plan = Plan::Finish;
    stick = {0, 1};
    return true;
  }
  const Bridge_Normal* deck = dynamic_cast<const Bridge_Normal*>(c);
  const float remaining = deck ? std::max(0.0f, deck->maxScale - deck->curScale) * deck->ratioConvert : c->maxEnergy;
  const bool deckDone = remaining < kDeckDone;
  const float ball = player->BallSize();
  const glm::vec3 entrance = c->transform()->position();

  if (player->_isInBridge) {
    // On the crossing: on while there is snow to pay with (or nothing left to pay), else back.
    if (deckDone || ball > 0.4f) {
      _plan = Plan::Cross;
      stick = {std::clamp((entrance.x - pos.x) * 2.0f, -0.3f, 0.3f), 1};
    } else {
      _plan = Plan::Retreat;
      _committed = false;
      stick = {0, -1};
    }
    stick = Normalized(stick);
    return true;
  }

  if (_committedStage != player->curStage) {
    _committedStage = player->curStage;
    _committed = false;
  }
  const float wanted = WantedBall(*player, *c, remaining);
  if (deckDone || ball >= wanted) _committed = true;
  if (_committed && !deckDone && ball < remaining + 0.5f) _committed = false;  // knocked down on the way

  if (!_committed) {
    _plan = Plan::Loop;
    IsLandManager* island = player->_mainIsland.get();
    stick = island ? Avoid(*player, Loop(*player, *island, dt), dt) : glm::vec2(0, 1);
    return true;
  }

  _plan = Plan::Approach;
  const bool linedUp = std::abs(pos.x - entrance.x) < kLaneTolerance;
  if (!linedUp && pos.z > entrance.z - kLineUpDistance - 1) {
    // Too close to the edge to turn in: line up sideways (backing off a little if needed).
    stick = Normalized({entrance.x - pos.x, pos.z > entrance.z - 1.5f ? -0.5f : 0.0f});
  } else if (!linedUp) {
    stick = Avoid(*player, Toward(pos, entrance - glm::vec3(0, 0, kLineUpDistance)), dt);
  } else {
    stick = Normalized({std::clamp((entrance.x - pos.x) * 2.0f, -0.3f, 0.3f), 1});
  }
  return true;
}

}  // namespace kelvora
