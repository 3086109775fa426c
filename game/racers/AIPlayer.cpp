#include "game/racers/AIPlayer.h"

#include <algorithm>
#include <array>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

#include "game/animals/AnimalEvent.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationsManager.h"
#include "game/crossings/Bridge.h"
#include "game/crossings/Bridge_Elevator.h"
#include "game/crossings/Bridge_IceLand.h"
#include "game/crossings/Bridge_Ray.h"
#include "game/foundation/Timer.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/HumanName.h"

namespace kelvora {

ENGINE_COMPONENT(AIPlayer);

namespace {
constexpr glm::vec3 kForward{0, 0, 1};
constexpr int kPathResolution = 10;
// Seconds before the bot's greeting emote, drawn uniformly.
constexpr float kGreetingMin = 1.5f, kGreetingMax = 3;
// A knocked-down body is lifted this much.
constexpr float kHitLift = 0.3f;
// Hits closer than this to the player are heard.
constexpr float kHearingDistance = 30;
// Beyond this running time the bot runs at full pace (Run2); the player's boundary is 3.
constexpr float kFastRunTime = 4;
// The crossing walk ends this far past the crossing's far end, on the next island.
constexpr float kPastFarEnd = 2;
// Island waypoints a bot's route visits: a draw between these, both included.
constexpr int kFewestWaypoints = 2, kMostWaypoints = 3;

float RandomSlideStage() { return 0.5f * float(engine::Random::Global().Range(0, 2)); }
}  // namespace

void AIPlayer::reflect(engine::Reflector& r) {
  CharacterBase::reflect(r);
  r.field("_isMoveUp", &AIPlayer::_isMoveUp);
  r.field("_buffSpeed", &AIPlayer::_buffSpeed);
}

float AIPlayer::SpeedForLevel(int level) {
  if (level <= 0) return kFirstLevelSpeed;
  return std::min(float(level + 1) * 0.5f + 4.5f, kTopSpeed);
}

void AIPlayer::Start() {
  // Room for the longest island route (start, waypoints, entrance) before the race is on.
  _route.reserve(size_t(kMostWaypoints) + 2);
  StartRoutine(ie_Start());
}

engine::Routine AIPlayer::ie_Start() {
  StartRoutine(ie_showStartEmoji());
  co_await engine::WaitUntil([] { return GameManager::ins && GameManager::ins->isSetupDone && MapManager::ins; });
  GameManager* gm = GameManager::ins.get();
  MapManager* map = MapManager::ins.get();
  idCharacter = gm->GetIdChar();
  if (mesh && idCharacter < int(map->listMaterial.size())) mesh->material = map->listMaterial[size_t(idCharacter)];
  curStage = 0;
  Init();
  RecordStage();
  if (txtName) {
    const engine::Template* registry = gm->humanName.get();
    const HumanName* names = registry ? registry->prototype()->GetComponent<HumanName>() : nullptr;
    if (names) txtName->setText(names->info.GetRandomName(OtherBotNames()));
  }
  _stage = CharacterStage::Idle;
  co_await engine::WaitUntil([] { return GameManager::ins && GameManager::ins->isGamePlaying; });
  RefreshMove(kStartDelay);
}

std::vector<std::string> AIPlayer::OtherBotNames() const {
  std::vector<std::string> taken;
  std::vector<AIPlayer*> bots;
  gameObject()->world().FindObjectsOfType(bots);
  for (const AIPlayer* bot : bots)
    if (bot != this && bot->txtName && !bot->txtName->text.empty()) taken.push_back(bot->txtName->text);
  return taken;
}

engine::Routine AIPlayer::ie_showStartEmoji() {
  co_await engine::WaitForSeconds{engine::Random::Global().Range(kGreetingMin, kGreetingMax)};
  if (emojiControl) emojiControl->ShowEmoji(true, false);
}

void AIPlayer::Init() {
  _timeRun = 0;
  _stage = CharacterStage::Idle;
  SnowBallBreak();
  SnowBallBonce();
  _isFirstAnim = false;
  _isMoveUp = false;
  isCanHit = true;
  GameManager* gm = GameManager::ins.get();
  _curSpeed = SpeedForLevel(gm ? gm->level : 0);
  MapManager* map = MapManager::ins.get();
  if (map && curStage >= 0 && curStage < int(map->listIsland.size())) _mainIsland = map->listIsland[size_t(curStage)];
}

Bridge* AIPlayer::Connector() const {
  ConnectorManager* connectors = ConnectorManager::ins.get();
  return connectors ? connectors->GetConnector(curStage, idCharacter) : nullptr;
}

float AIPlayer::CrossingSpeed(const Bridge& c) const {
  const bool ice = c.type == BridgeType::Ice_Auto || c.type == BridgeType::Ice;
  return ice ? _curSpeed * kIceWalkFactor : _curSpeed;
}

engine::Tween AIPlayer::StartRoute(std::span<const glm::vec3> points, float speed, engine::PathType type) {
  return engine::Tween::Path(transform(), points, speed, type, kPathResolution)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .SetOrientToPath(0)
      .SetLockRotation(engine::Axis::X | engine::Axis::Z);
}

void AIPlayer::RefreshMove(float delay) {
  if (isBlockControl) return;
  if (anim) anim->SetFloat("slide_stage", RandomSlideStage());
  SnowBallBonce();
  if (!_isInBridge) {
    MoveAI(delay);
    return;
  }
  // The ball ran out on the crossing: walk back to its entrance, then loop the island again.
  Bridge* c = Connector();
  if (!c) return;
  const std::array<glm::vec3, 2> route{transform()->position(), c->transform()->position() - kForward};
  _isMoveUp = false;
  StartRoute(route, CrossingSpeed(*c), engine::PathType::Linear)
      .OnUpdate([this] { _oldstage = CharacterStage::None; })
      .OnComplete([this] { MoveAI(0); });
}

void AIPlayer::SetOff() {
  _stage = CharacterStage::Run0;
  _oldstage = CharacterStage::None;
}

void AIPlayer::MoveAI(float delay) {
  if (isBlockControl) return;
  Bridge* c = Connector();
  if (!_mainIsland) return;
  if (!c) {
    WalkToFinish(delay);
    return;
  }
  if (anim) anim->SetFloat("slide_stage", RandomSlideStage());

  const glm::vec3 entrance = c->transform()->position() - kForward;
  const int waypoints = engine::Random::Global().Range(kFewestWaypoints, kMostWaypoints);
  std::vector<glm::vec3>& route = _route;
  _mainIsland->GetPath(transform()->position(), entrance, waypoints, route);
  if (_isInBridge && route.size() > 1) route[1] = entrance;

  Timer::Schedule(this, delay, [this] { SetOff(); });
  _buffSpeed = CheckPlayerBehind() ? kBehindSpeedFactor : 1;

  engine::Ref<Bridge> crossing = c;
  StartRoute(route, _curSpeed * _buffSpeed, engine::PathType::CatmullRom).SetDelay(delay).OnComplete([this, crossing] {
    // At the entrance: straight across to two metres past the far end. _buffSpeed stays what
    // it was when this loop was planned.
    _isMoveUp = true;
    Bridge* c = crossing.get();
    if (!c || !c->endPos || !_mainIsland) return;
    const float speed = CrossingSpeed(*c) * _buffSpeed;
    // The island's GetPathEnd route (here, to skip the heap): start, then the far end.
    const std::array<glm::vec3, 2> across{transform()->position(),
                                          c->endPos->transform()->position() + kPastFarEnd * kForward};
    StartRoute(across, speed, engine::PathType::Linear).OnComplete([this] { RefreshMove(0); });
  });
}

void AIPlayer::WalkToFinish(float delay) {
  // A plain crossing's walk ends on the finish line, but a ride puts the bot down short of it
  // (the elevator's walk-out stops 4.5 m before it). Without this walk such a bot would stand
  // there for the rest of the race and the level could not be lost. Every other island has a
  // crossing to head for and no finish, so this changes nothing there.
  engine::GameObject* finish = _mainIsland->FindFinish();
  if (!finish) return;
  const glm::vec3 at = transform()->position();
  const float line = finish->transform()->position().z;
  if (at.z >= line) return;
  const std::array<glm::vec3, 2> route{at, glm::vec3(at.x, at.y, line)};
  Timer::Schedule(this, delay, [this] { SetOff(); });
  _buffSpeed = CheckPlayerBehind() ? kBehindSpeedFactor : 1;
  StartRoute(route, _curSpeed * _buffSpeed, engine::PathType::Linear).SetDelay(delay).OnComplete([this] {
    _stage = CharacterStage::Idle;
  });
}

void AIPlayer::Update() {
  if (objTrail) {
    if (_isInBridge || isBlockControl)
      objTrail->emitting = false;
    else if (objSnow && objSnow->gameObject()->activeSelf())
      objTrail->emitting = true;
  }
  if (anim) {
    engine::Transform* skin = anim->transform();
    if (_stage == CharacterStage::Lava_Move && _isInBridge && transSnowTop)
      skin->setPosition(transSnowTop->position());
    else if (skin->localPosition() != glm::vec3(0))
      skin->setLocalPosition(glm::vec3(0));
  }
  if (isBlockControl || _stage == CharacterStage::Die) return;

  if (_isInBridge) {
    if (_stage == CharacterStage::Ice_Move_Auto) {
      if (_isMoveUp && anim)
        anim->SetInteger("stage", _timeRun <= timeCreateSnow ? 1 : _timeRun <= kFastRunTime ? 2 : 3);
      return;
    }
  } else {
    if (_stage != CharacterStage::Run0 && _stage != CharacterStage::Run1 && _stage != CharacterStage::Run2) return;
    if (_timeRun <= timeCreateSnow)
      _stage = CharacterStage::Run0;
    else if (_timeRun <= kFastRunTime)
      _stage = CharacterStage::Run1;
    else
      _stage = CharacterStage::Run2;
    _timeRun += engine::Time::deltaTime();
  }
  const bool ballActive = objSnow && objSnow->gameObject()->activeSelf();
  if (ballActive || _timeRun >= timeCreateSnow) ScaleBall();
}

void AIPlayer::OnTriggerEnter(engine::Collider* other) {
  GameManager* gm = GameManager::ins.get();
  if (!other || !gm || !gm->isGamePlaying) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag("EndGame")) {
    // First at the finish: this bot wins the level. The flag marks it as the racer that finished,
    // as it does the player.
    _isEndGame = true;
    gm->SetEndGame(idCharacter, this);
  } else if (go->CompareTag("IceBridge")) {
    if (isBlockControl) return;
    if (auto* slide = go->GetComponent<Bridge_IceLand>()) slide->OnTriggerCharacter(this);
  } else if (go->CompareTag("Elevator")) {
    if (auto* elevator = go->GetComponent<Bridge_Elevator>()) elevator->OnStart(this);
  } else if (go->CompareTag("Ray")) {
    if (auto* carriage = go->GetComponent<Bridge_Ray>()) carriage->OnTriggerCharacter(this);
  } else if (go->CompareTag("Animal")) {
    if (go->GetComponent<AnimalEvent>()) GetHit(go->transform(), true);
  }
}

bool AIPlayer::DegSizeSnowBall(float size) {
  const float left = PayFromBall(size);
  if (left <= 0.4f) {
    SnowBallBreak();
    if (!isBlockControl) engine::Tween::KillAll(transform());
    RefreshMove(0);
  }
  return left > 0;
}

void AIPlayer::GetHit(engine::Transform* trans, bool isSound) {
  if (_stage == CharacterStage::Die || !isCanHit) return;
  if (isSound) {
    if (VibrationsManager* vibration = VibrationsManager::instance.get()) vibration->TriggerLightImpact();
    GameManager* gm = GameManager::ins.get();
    CharacterBase* player = gm ? gm->player.get() : nullptr;
    if (trans && player && glm::distance(trans->position(), player->transform()->position()) < kHearingDistance)
      if (SoundController* sound = SoundController::ins.get()) sound->Sound_Hit();
  }
  // Stopping the routines also cancels the delayed tasks: a pending set-off never fires.
  StopAllRoutines();
  engine::Tween::KillAll(transform());
  if (transRotate) transRotate->setLocalPosition({0, kHitLift, 0});
  _stage = CharacterStage::Die;
  SnowBallBreak();
  if (emojiControl) emojiControl->ShowEmoji(false, false);
  RecordHit();
  Timer::Schedule(this, kHitSeconds, [this] { OnStandUp(); });
}

void AIPlayer::OnStandUp() {
  if (transRotate) {
    const float yaw = transRotate->localEulerAngles().y;
    transRotate->setLocalRotation(engine::EulerToQuat({0, yaw, 0}));
    transRotate->setLocalPosition(glm::vec3(0));
  }
  transform()->setRotation(glm::quat(1, 0, 0, 0));
  Init();
  RefreshMove(kHitRestartDelay);
}

void AIPlayer::SetStage(int stage) {
  curStage = stage;
  MapManager* map = MapManager::ins.get();
  if (map && stage >= 0 && stage < int(map->listIsland.size())) _mainIsland = map->listIsland[size_t(stage)];
  RecordStage();
}

}  // namespace kelvora
