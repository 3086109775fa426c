#include "game/animals/Animal.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include "game/foundation/SimplePool.h"
#include "game/level/GameManager.h"
#include "game/maps/MapManager.h"

namespace kelvora {

ENGINE_COMPONENT(Animal);

namespace {
constexpr int kFirstWalkAt = 4;              // idle ends before the walk (the fifth starts it)
constexpr int kLastIdleAt = 9;               // idle ends before death (the tenth ends the life)
constexpr int kRouteMin = 7, kRouteMax = 9;  // waypoints of the walk
constexpr int kPathResolution = 10;
}  // namespace

void Animal::reflect(engine::Reflector& r) {
  r.field("trans", &Animal::trans)
      .field("transRotate", &Animal::transRotate)
      .field("anim", &Animal::anim)
      .field("type", &Animal::type)
      .field("animalName", &Animal::animalName)
      .field("_islandIndex", &Animal::_islandIndex)
      .field("_isTrigger", &Animal::_isTrigger)
      .field("_idleEndCount", &Animal::_idleEndCount)
      .field("ani_stage", &Animal::ani_stage)
      .field("ani_stage_old", &Animal::ani_stage_old);
}

void Animal::Awake() {
  _route.reserve(kRouteMax + 1);
  if (!trans) trans = transform();
  if (!transRotate || !anim)
    engine::Log::Error("animal '" + gameObject()->name() +
                       "': Animal needs transRotate and anim; it will not turn or animate");
}

glm::vec3 Animal::Position() const { return trans ? trans->position() : transform()->position(); }

int Animal::CoinsFor(AnimalType type) {
  engine::Random& random = engine::Random::Global();
  switch (type) {
    case AnimalType::Boss: return random.Range(5, 9);
    case AnimalType::Normal: return random.Range(3, 5);
    default: return random.Range(1, 2);
  }
}

void Animal::SetupSpawn(int isLandIndx) {
  // A pooled animal may come back with the tweens of its last life still running (a walk cut
  // short by a hit): they would drag it along their old route and end its new walk early.
  engine::Tween::KillAll(transform());
  if (trans && trans.get() != transform()) engine::Tween::KillAll(trans.get());
  if (transRotate) {
    engine::Tween::KillAll(transRotate.get());
    transRotate->setLocalScale(glm::vec3(1));
  }
  _idleEndCount = 0;
  _isTrigger = true;
  SetVolume(true);  // taken off by the hit of its last life
  _islandIndex = isLandIndx;
  // The animator starts afresh at its idle state when the object is enabled: so does the push.
  ani_stage = AnimStage::Idle;
  ani_stage_old = AnimStage::None;
  const GameManager* gm = GameManager::ins.get();
  const AnimalInfo* row = gm ? gm->GetAnimal(animalName) : nullptr;
  if (row) {
    // The walk needs the row's kind, type and speed; the template name stays in the registry
    // (copying it would take a string from the heap at every first spawn).
    _info.name = row->name;
    _info.type = row->type;
    _info.speed = row->speed;
  } else {
    engine::Log::Error("animal '" + gameObject()->name() + "': the animal registry has no row for " +
                       AnimalNameText(animalName) + "; it walks at " + std::to_string(AnimalInfo{}.speed) +
                       " m/s and leaves the coins of a normal animal");
    _info = AnimalInfo{};
    _info.name = animalName;
  }
  Record("spawn");
}

void Animal::EvtIdleEnd() {
  const int n = _idleEndCount;
  _idleEndCount = n + 1;
  if (n == kLastIdleAt)
    DieEnd();
  else if (n == kFirstWalkAt)
    IdleEnd();
}

void Animal::IdleEnd() {
  ani_stage = AnimStage::Walk;
  MapManager* map = MapManager::ins.get();
  if (!map || _islandIndex < 0 || _islandIndex >= int(map->listIsland.size()) ||
      !map->listIsland[size_t(_islandIndex)]) {
    engine::Log::Error("animal '" + gameObject()->name() + "': island " + std::to_string(_islandIndex) +
                       " is not on the map; it stays where it is");
    return;
  }
  const int k = engine::Random::Global().Range(kRouteMin, kRouteMax);
  map->listIsland[size_t(_islandIndex)]->GetPathAnimal(Position(), k, _route);
  const std::vector<glm::vec3>& route = _route;
  const float speed = _info.speed > 0 ? _info.speed : AnimalInfo{}.speed;
  engine::Ref<Animal> self = this;
  engine::Tween::Path(transform(), route, speed, engine::PathType::CatmullRom, kPathResolution)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .SetOrientToPath(0)
      .SetLockRotation(engine::Axis::X | engine::Axis::Z)
      .OnComplete([self] {
        if (self) self->MoveEnd();
      });
  Record("walk");
}

void Animal::MoveEnd() {
  _isTrigger = false;
  ani_stage = AnimStage::Idle;
}

void Animal::GetHit(engine::Transform* transHit) {
  if (!_isTrigger) return;
  _isTrigger = false;
  // Dying, it knocks nobody down: the racer whose ball killed it runs on into where it stood,
  // and must not be floored by the very animal it beat.
  SetVolume(false);
  const glm::vec3 from = Position();
  glm::vec3 d(0);
  if (transHit) {
    // Knocked away from the ball, the way the ball was rolling into it.
    const glm::vec3 away = from - transHit->position();
    if (glm::length(away) >= 0.00001f) d = glm::normalize(away);
  }
  if (transRotate) engine::Tween::LocalRotate(transRotate.get(), {0, 180, 0}, kHitSeconds);
  engine::Transform* moved = trans ? trans.get() : transform();
  const float push = engine::Random::Global().Range(kHitPushMin, kHitPushMax);
  engine::Ref<Animal> self = this;
  // The walk tween of the root is left running: the hit's move is started later, so it has the
  // last word on the position while both run.
  engine::Tween::Move(moved, from + d * push, kHitSeconds).OnComplete([self] {
    if (self) self->DieEnd();
  });
  Record("hit");
}

void Animal::SetVolume(bool on) {
  // The "Animal" volume sits on the model node, the one that carries the animator.
  engine::GameObject* model = anim ? anim->gameObject() : gameObject();
  if (auto* volume = model->GetComponent<engine::Collider>()) volume->setEnabled(on);
}

void Animal::DieEnd() {
  // Already back in the pool: a second end of life (a clip event and the hit's push finishing
  // in the same moment) must not spill coins twice or put the animal on the pool's stack twice.
  if (!gameObject()->activeInHierarchy()) return;
  const int numCoin = CoinsFor(_info.type);
  const glm::vec3 at = Position();
  Record("die", numCoin);
  if (GameManager* gm = GameManager::ins.get()) gm->SpawnCoin(numCoin, at);
  SimplePool::Despawn(gameObject());
}

void Animal::LateUpdate() {
  if (ani_stage == ani_stage_old) return;
  ani_stage_old = ani_stage;
  engine::Animator* animator = anim.get();
  switch (ani_stage) {
    case AnimStage::Walk:
      if (animator) animator->SetTrigger("Walk");
      break;
    case AnimStage::Run:
      if (animator) animator->SetTrigger("Run");
      break;
    case AnimStage::Hit:
      if (animator) animator->SetTrigger("Hit");
      break;
    case AnimStage::Die:
      if (transRotate) transRotate->setLocalScale({1, -1, 1});
      if (animator) animator->SetTrigger("Fly");
      break;
    case AnimStage::Idle:
      if (animator) animator->SetTrigger("Idle A");
      break;
    case AnimStage::None: break;
  }
}

void Animal::Record(const char* event, int coins) const {
  auto r = engine::Trace::Begin("animal");
  if (!r) return;
  const glm::vec3 p = Position();
  r.Str("event", event).Str("name", AnimalNameText(animalName)).Int("island", _islandIndex).Vec3("pos", p.x, p.y, p.z);
  if (coins >= 0) r.Int("coins", coins);
}

}  // namespace kelvora
