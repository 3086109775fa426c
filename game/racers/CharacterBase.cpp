#include "game/racers/CharacterBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundController.h"
#include "game/foundation/SimplePool.h"
#include "game/foundation/Timer.h"
#include "game/foundation/Yielders.h"
#include "game/level/GameManager.h"
#include "game/racers/BallDistance.h"
#include "game/racers/CharacterEvent.h"
// Finish and score kick
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "game/maps/MapManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/ScoreWin.h"
#include "game/screens/CanvasManager.h"
#include "services/ServiceHub.h"
#include "services/attribution/IAttributionService.h"
#include "game/profile/StoredKeys.h"
#include "game/racers/RacerAnimStage.h"

namespace kelvora {

ENGINE_COMPONENT(CharacterBase);

namespace {
// Where a broken ball waits for the next one: just ahead of the racer's feet.
constexpr glm::vec3 kBallRestPosition{0, 0, 0.3f};
// The break effect never grows past this, however big the ball was.
constexpr float kMaxBreakEffectScale = 6;
// Seconds the break effect stays before it goes back to its pool.
constexpr float kBreakEffectSeconds = 1;
// Interval of the steering-free growth routine.
constexpr float kScaleBallInterval = 0.015f;
}  // namespace

void CharacterBase::reflect(engine::Reflector& r) {
  r.field("transMove", &CharacterBase::transMove);
  r.field("transRotate", &CharacterBase::transRotate);
  r.field("anim", &CharacterBase::anim);
  r.field("objSnow", &CharacterBase::objSnow);
  r.field("objSnowRotate", &CharacterBase::objSnowRotate);
  r.field("snowModel", &CharacterBase::snowModel);
  r.field("transSnowTop", &CharacterBase::transSnowTop);
  r.field("mesh", &CharacterBase::mesh);
  r.field("txtName", &CharacterBase::txtName);
  r.field("rigid", &CharacterBase::rigid);
  r.field("charEvent", &CharacterBase::charEvent);
  r.field("speed", &CharacterBase::speed);
  r.field("speedSnow", &CharacterBase::speedSnow);
  r.field("speedSnowEnd", &CharacterBase::speedSnowEnd);
  r.field("timeCreateSnow", &CharacterBase::timeCreateSnow);
  r.field("isCanHit", &CharacterBase::isCanHit);
  r.field("isBooster", &CharacterBase::isBooster);
  r.field("isBlockControl", &CharacterBase::isBlockControl);
  r.field("_isBounce", &CharacterBase::_isBounce);
  r.field("idCharacter", &CharacterBase::idCharacter);
  r.field("_isInBridge", &CharacterBase::_isInBridge);
  r.field("curStage", &CharacterBase::curStage);
  r.field("_mainIsland", &CharacterBase::_mainIsland);
  r.field("maxScale", &CharacterBase::maxScale);
  r.field("_timeRun", &CharacterBase::_timeRun);
  r.field("isAutoFall", &CharacterBase::isAutoFall);
  r.field("objTrail", &CharacterBase::objTrail);
  r.field("_curSpeed", &CharacterBase::_curSpeed);
  r.field("_isEndGame", &CharacterBase::_isEndGame);
  r.field("transCam", &CharacterBase::transCam);
  r.field("emojiControl", &CharacterBase::emojiControl);
  r.field("_stage", &CharacterBase::_stage);
  r.field("_oldstage", &CharacterBase::_oldstage);
  r.field("_tmpScale", &CharacterBase::_tmpScale);
  r.field("_scale", &CharacterBase::_scale);
  r.field("_buffSnowSpeed", &CharacterBase::_buffSnowSpeed);
}

void CharacterBase::Awake() {
  // The payment divides by speedSnow; a template that sets it to 0 or below would make the
  // running time infinite.
  if (!(speedSnow > 0)) {
    engine::Log::Error("racer '" + gameObject()->name() + "': CharacterBase.speedSnow must be above 0, got " +
                       std::to_string(speedSnow) + "; using 1");
    speedSnow = 1;
  }
  if (!(maxScale > 0)) {
    engine::Log::Error("racer '" + gameObject()->name() + "': CharacterBase.maxScale must be above 0, got " +
                       std::to_string(maxScale) + "; using 10");
    maxScale = 10;
  }
}

float CharacterBase::BallSize() const {
  if (!objSnow || !objSnow->gameObject()->activeSelf()) return 0;
  return objSnow->localScale().x;
}

float CharacterBase::GetSnowSize() const { return BallSize() / maxScale; }

void CharacterBase::ScaleBall() {
  if (!_isBounce) {
    SnowBallBonce();
    if (objTrail) objTrail->emitting = true;
  }
  _buffSnowSpeed = CheckPlayerBehind() ? 2.0f : 1.0f;
  if (_isInBridge) return;
  if (!objSnow) return;
  if (snowModel) snowModel->setLocalPosition(glm::vec3(0));
  objSnow->gameObject()->SetActive(true);
  _scale = _timeRun * speedSnow * _buffSnowSpeed + 1;
  if (_scale >= maxScale) _scale = maxScale;
  objSnow->setLocalScale(glm::vec3(_scale));
}

engine::Routine CharacterBase::ie_ScaleBall() {
  for (;;) {
    _timeRun += engine::Time::deltaTime();
    ScaleBall();
    co_await Yielders::Get(kScaleBallInterval);
  }
}

void CharacterBase::SetDefaultSnowSize(int sizeBase) {
  _timeRun = float(sizeBase);
  ScaleBall();
}

void CharacterBase::SnowBallBonce() {
  _isBounce = false;
  if (!objSnowRotate) return;
  engine::Tween::KillAll(objSnowRotate.get());
  _isBounce = true;
  if (objSnow) objSnow->setLocalRotation(glm::quat(1, 0, 0, 0));
  objSnowRotate->setLocalRotation(glm::quat(1, 0, 0, 0));
  engine::Tween::LocalRotate(objSnowRotate.get(), {360, 0, 0}, 1, engine::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

void CharacterBase::SnowballPause() {
  _isBounce = false;
  if (objSnowRotate) engine::Tween::KillAll(objSnowRotate.get());
}

bool CharacterBase::CheckPlayerBehind() const {
  if (idCharacter == 0) return false;
  GameManager* gm = GameManager::ins.get();
  if (!gm || !gm->player) return false;
  return curStage < gm->player->curStage;
}

void CharacterBase::SnowBallBreak() {
  if (!objSnow || !objSnow->gameObject()->activeSelf()) return;
  const float size = objSnow->localScale().x;
  if (auto rec = engine::Trace::Begin("ball_break")) rec.Int("racer", idCharacter).Float("size", size);

  if (objTrail) objTrail->emitting = false;

  GameManager* gm = GameManager::ins.get();
  if (gm && objSnowRotate) {
    if (engine::GameObject* fx = SimplePool::Spawn(gm->fx_SnowBreak, objSnowRotate->position(), glm::quat(1, 0, 0, 0))) {
      fx->transform()->setLocalScale(glm::vec3(std::min(size, kMaxBreakEffectScale)));
      engine::Ref<engine::GameObject> effect = fx;
      Timer::Schedule(this, kBreakEffectSeconds, [effect] {
        if (effect) SimplePool::Despawn(effect.get());
      });
    }
  }

  SnowballPause();
  objSnow->setLocalRotation(glm::quat(1, 0, 0, 0));
  objSnow->setLocalScale(glm::vec3(0));
  if (objSnowRotate) objSnowRotate->setLocalRotation(glm::quat(1, 0, 0, 0));
  objSnow->gameObject()->SetActive(false);
  _timeRun = 0;
  _isFirstAnim = false;
  objSnow->setLocalPosition(kBallRestPosition);
}

float CharacterBase::PayFromBall(float size) {
  float left = BallSize() - size;
  if (left <= 0) left = 0;
  _tmpScale = left;
  // Resuming from timeCreateSnow rather than 1 gives the ball a small head start after a
  // crossing: the first growth step makes (left - timeCreateSnow) * buff + 1.
  _timeRun = (left - timeCreateSnow) / speedSnow;
  if (objSnow) objSnow->setLocalScale(glm::vec3(left));
  return left;
}

void CharacterBase::RecordStage() const {
  if (auto rec = engine::Trace::Begin("stage")) rec.Int("racer", idCharacter).Int("stage", curStage);
}

void CharacterBase::RecordHit() const {
  if (auto rec = engine::Trace::Begin("hit")) rec.Int("racer", idCharacter);
}

void CharacterBase::LateUpdate() { PushAnim(); }

int CharacterBase::IceMoveAutoAnimValue() const {
  float yaw = transform()->eulerAngles().y;
  return yaw < 90 ? 1 : 7;
}

void CharacterBase::PushAnim() {
  if (_stage == _oldstage) return;
  _oldstage = _stage;
  engine::Animator* a = anim.get();
  if (!a) return;
  auto run = [&](int plain) { a->SetInteger("stage", isBooster ? RacerAnimStage::BoosterSlide : plain); };
  switch (_stage) {
    case CharacterStage::None:
    case CharacterStage::Lava_Move:
      break;
    case CharacterStage::Idle:
      a->Play("Idle");
      a->SetInteger("stage", RacerAnimStage::Idle);
      break;
    case CharacterStage::Run0: run(RacerAnimStage::Run); break;
    case CharacterStage::Run1: run(RacerAnimStage::RunFast); break;
    case CharacterStage::Run2: run(RacerAnimStage::RunFastest); break;
    case CharacterStage::Die: a->SetInteger("stage", RacerAnimStage::Die); break;
    case CharacterStage::Kick: a->SetInteger("stage", RacerAnimStage::Kick); break;
    case CharacterStage::Ice_Move: a->SetInteger("stage", RacerAnimStage::IceMove); break;
    case CharacterStage::Jump: a->SetInteger("stage", RacerAnimStage::Slide); break;
    case CharacterStage::Ice_Move_Auto: a->SetInteger("stage", IceMoveAutoAnimValue()); break;
    case CharacterStage::Slide: a->SetInteger("stage", RacerAnimStage::BoosterSlide); break;
  }
}

// ---- The finish: walk to the kick point, kick the ball down the score lane, count the score --

namespace {
// Turning to face the kick point, and the ball's push ahead before the kick.
constexpr float kFaceKickSeconds = 0.3f;
constexpr float kBallPush = 0.5f;
constexpr float kBallPushSeconds = 0.5f;
constexpr float kBeforeKickSeconds = 0.5f;
// Fireworks: the island's own for a top score, else two pooled ones beside the ball.
constexpr int kTopZone = 10;
constexpr float kTopScoreWait = 2.5f;
constexpr float kScoreWait = 1;
constexpr float kFireworkSide = 1;
constexpr float kFireworkScale = 6;
constexpr int kCoinsPerZone = 100;
// Stored levels whose completion goes to the attribution platform.
constexpr int kFirstAttributedLevel = 2, kLastAttributedLevel = 9;
constexpr int kKickPathResolution = 10;
}  // namespace

std::string CharacterBase::CompletedLevelEvent(int storedLevel) {
  if (storedLevel < kFirstAttributedLevel || storedLevel > kLastAttributedLevel) return {};
  return "completed_level_" + std::to_string(storedLevel + 1);
}

void CharacterBase::EndGame(bool isLogEvent) {
  if (MapManager* map = MapManager::ins.get()) {
    const int last = int(map->listIsland.size()) - 1;
    if (curStage < last) {
      ++curStage;
      _mainIsland = map->listIsland[size_t(curStage)];
      RecordStage();
    }
  }
  _isEndGame = true;
  StartRoutine(ie_EndGame_0(isLogEvent));
}

engine::Routine CharacterBase::ie_EndGame_0(bool isLogEvent) {
  // A racer still carried by a crossing finishes its ride first.
  co_await engine::WaitUntil([this] { return !isBlockControl; });
  _isInBridge = false;
  if (emojiControl) emojiControl->ShowEmoji(true, false);
  if (GameManager* gm = GameManager::ins.get()) gm->isGamePlaying = false;

  IsLandManager* island = _mainIsland.get();
  if (!island || island->listPos.empty() || !island->listPos[0]) {
    engine::Log::Error("racer '" + gameObject()->name() +
                       "': the end island has no kick point (IsLandManager.listPos[0]); the finish stops here");
    co_return;
  }
  const glm::vec3 kickPoint = island->listPos[0]->transform()->position();
  if (transRotate) engine::Tween::LookAt(transRotate.get(), kickPoint, kFaceKickSeconds);
  StartRoutine(ie_ScaleBall());
  engine::Tween::Move(transform(), kickPoint, kWalkToKickSeconds)
      .SetEase(engine::Ease::Linear)
      .OnUpdate([this] { _stage = CharacterStage::Run0; })
      .OnComplete([this, isLogEvent] {
        StopAllRoutines();  // ends the growth
        transform()->setRotation(glm::quat(1, 0, 0, 0));
        StartRoutine(ie_EndGame(isLogEvent));
      });
}

engine::Routine CharacterBase::ie_EndGame(bool isLogEvent) {
  _stage = CharacterStage::Idle;
  if (transRotate) transRotate->setLocalRotation(glm::quat(1, 0, 0, 0));
  if (objSnow) {
    // From here the ball is the kick's: it no longer sits at the feet's distance for its size.
    // Left on, that distance would take the push back at its end and throw the ball forward
    // again onto the carrier when the kick picks it up.
    if (auto* distance = objSnow->gameObject()->GetComponent<BallDistance>()) distance->setEnabled(false);
    // The ball's tween can outlive the racer (the kick hands the ball to a carrier): hold the
    // racer by reference, not by pointer.
    engine::Ref<CharacterBase> self(this);
    engine::Tween::LocalMoveZ(objSnow.get(), objSnow->localPosition().z + kBallPush, kBallPushSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
          if (!self) return;
          self->_isBounce = false;
          if (self->objSnowRotate) engine::Tween::KillAll(self->objSnowRotate.get());
        });
  }
  // The stored level still holds the level being played: the end screen moves it on later.
  const int stored = engine::Runtime::Current() ? GameManager::ReadStoredLevel() : 0;
  if (isLogEvent) {
    const std::string event = CompletedLevelEvent(stored);
    if (!event.empty()) services::ServiceHub::Current().attribution().SendEvent(event, {});
  }
  co_await Yielders::Get(kBeforeKickSeconds);
  // The kick clip raises Event_Kick, which its relay hands to OnKick: make sure the relay of the
  // model worn knows whose kick it is (a model that came with the template was never told).
  if (charEvent && !charEvent->main) charEvent->main = this;
  _stage = CharacterStage::Kick;
}

void CharacterBase::OnKick() {
  if (_kickCarrier) return;  // the ball is already on its way
  if (emojiControl) emojiControl->ShowEmoji(true, false);
  IsLandManager* island = _mainIsland.get();
  if (!island || island->listPathEndgame.size() < 3 || !objSnow) {
    engine::Log::Error("racer '" + gameObject()->name() +
                       "': the end island's score lane (IsLandManager.listPathEndgame) needs at least 3 points; no kick");
    return;
  }
  std::vector<glm::vec3> firstLeg;
  for (size_t i = 0; i < 2; ++i)
    if (island->listPathEndgame[i]) firstLeg.push_back(island->listPathEndgame[i]->transform()->position());

  engine::World& world = gameObject()->world();
  engine::GameObject* carrier = world.CreateObject("KickCarrier");
  carrier->transform()->setPosition(objSnow->position());
  objSnow->SetParent(carrier->transform(), true);
  // From now on the camera follows the ball.
  if (engine::GameObject* camera = world.FindWithTag("MainCamera")) camera->transform()->SetParent(carrier->transform(), true);
  _kickCarrier = carrier->transform();

  SnowBallBonce();
  // The carrier's tweens belong to the carrier, not to the racer: they hold the racer by
  // reference and do nothing once it is gone.
  engine::Ref<CharacterBase> self(this);
  engine::Tween::Path(carrier->transform(), firstLeg, kKickSpeed, engine::PathType::Linear, kKickPathResolution)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        CharacterBase* racer = self.get();
        IsLandManager* lane = racer ? racer->_mainIsland.get() : nullptr;
        if (!lane || !racer->_kickCarrier) return;
        std::vector<glm::vec3> secondLeg;
        for (size_t i = 2; i < lane->listPathEndgame.size(); ++i)
          if (lane->listPathEndgame[i]) secondLeg.push_back(lane->listPathEndgame[i]->transform()->position());
        engine::Tween::Path(racer->_kickCarrier.get(), secondLeg, kKickSpeed, engine::PathType::Linear, kKickPathResolution)
            .SetSpeedBased()
            .SetEase(engine::Ease::Linear)
            .OnComplete([self] {
              if (!self) return;
              // The ball reached the end of the lane.
              self->SnowballPause();
              self->SnowBallBreak();
            });
        racer->StartRoutine(racer->ie_GetScoreSnow());
      });
}

engine::Routine CharacterBase::ie_GetScoreSnow() {
  // One payment per physics step, so the ball stops at the first step that finds it spent.
  while (BallSize() > kScoreStopSize) {
    DegSizeSnowBall(speedSnowEnd * engine::Time::fixedDeltaTime());
    co_await Yielders::FixedUpdate();
  }
  SnowballPause();
  if (_kickCarrier) engine::Tween::KillAll(_kickCarrier.get());
  if (SoundController* sound = SoundController::ins.get()) SoundController::PlaySoundOneShot(sound->win);

  const int zone = ScoreWin::score;
  const int coins = zone * kCoinsPerZone;
  // The player sees the score and the coins won while the fireworks play; they are paid below.
  CanvasManager* canvas = CanvasManager::ins.get();
  if (idCharacter == 0 && canvas && canvas->panelIngame) {
    const int before = DataManager::ins ? DataManager::ins->playerData.coinCollected : 0;
    canvas->panelIngame->ShowScore(zone, coins, before);
  }
  GameManager* gm = GameManager::ins.get();
  if (zone == kTopZone) {
    IsLandManager* island = _mainIsland.get();
    if (island && island->FireworkEnd) island->FireworkEnd->SetActive(true);
    co_await Yielders::Get(kTopScoreWait);
  } else {
    const glm::vec3 ball = objSnow ? objSnow->position() : transform()->position();
    if (gm) {
      for (float x : {-kFireworkSide, kFireworkSide})
        if (engine::GameObject* fx = SimplePool::Spawn(gm->fx_firework, {x, ball.y, ball.z}, glm::quat(1, 0, 0, 0)))
          fx->transform()->setLocalScale(glm::vec3(kFireworkScale));
    }
    co_await Yielders::Get(kScoreWait);
  }

  if (DataManager* data = DataManager::ins.get()) data->playerData.AddGem(coins);
  else engine::Log::Error("racer '" + gameObject()->name() + "': no DataManager; the kick's " + std::to_string(coins) + " coins are lost");
  if (auto rec = engine::Trace::Begin("score")) rec.Int("zone", zone).Int("coins", coins);
  if ((gm = GameManager::ins.get())) gm->SetEndGame(idCharacter, this);
}

// ---- end of the finish ---------------------------------------------------------------------

}  // namespace kelvora
