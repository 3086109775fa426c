/*
 * Keeps a racer's snowball and animation state in step with what the racer does. ScaleBall turns
 * the running time in _timeRun into a ball size, PayFromBall works the other way and derives a
 * running time from the size left, and SnowBallBreak clears both. Size and time therefore have to
 * change together, or the next growth step undoes the change. Animation is decoupled: game logic
 * only stores a value in _stage, and LateUpdate hands the latest one to the animator. Awake must
 * run first, because it makes the divisors speedSnow and maxScale positive.
 */
#include "game/racers/CharacterBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

#include "game/foundation/SimplePool.h"
#include "game/foundation/Timer.h"
#include "game/foundation/Yielders.h"
#include "game/level/GameManager.h"
#include "game/racers/CharacterEvent.h"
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
  // GetSnowSize divides by maxScale and ScaleBall caps the ball at it. Written as a negated test
  // so that NaN is replaced too; maxScale <= 0 would let it through.
  if (!(maxScale > 0)) {
    engine::Log::Error("racer '" + gameObject()->name() + "': CharacterBase.maxScale must be above 0, got " +
                       std::to_string(maxScale) + "; using 10");
    maxScale = 10;
  }
  // What the race meets later is made now: the ball-scale wait and the kick's carrier.
  Yielders::Get(kScaleBallInterval);
  engine::GameObject* carrier = gameObject()->world().CreateObject("KickCarrier");
  carrier->transform()->ReserveChildren(2);
  _readyCarrier = carrier->transform();
}

// The carrier is created in the world and not under the racer, so an unused one would stay behind
// if it were not destroyed here.
void CharacterBase::OnDestroy() {
  if (_kickCarrier) return;  // it carries the ball (and the camera) now
  if (engine::Transform* carrier = _readyCarrier.get()) engine::Destroy(carrier->gameObject());
}

float CharacterBase::BallSize() const {
  if (!objSnow || !objSnow->gameObject()->activeSelf()) return 0;
  return objSnow->localScale().x;
}

float CharacterBase::GetSnowSize() const { return BallSize() / maxScale; }

// Does not advance _timeRun; the caller does that first. With speedSnow 2, a _timeRun of 1.5 gives
// 1.5 * 2 * 1 + 1 = 4, or 7 for a bot behind the player. On a crossing the roll and the trail
// still start, but the size is left to the payments.
void CharacterBase::ScaleBall() {
  if (!_isBounce) {
    SnowBallBonce();
    if (objTrail) objTrail->emitting = true;
  }
  // Worked out anew at each step and applied to the whole running time, not just to the newest
  // seconds, so the size jumps when a bot falls behind or catches up.
  _buffSnowSpeed = CheckPlayerBehind() ? 2.0f : 1.0f;
  if (_isInBridge) return;
  if (!objSnow) return;
  if (snowModel) snowModel->setLocalPosition(glm::vec3(0));
  objSnow->gameObject()->SetActive(true);
  _scale = _timeRun * speedSnow * _buffSnowSpeed + 1;
  // Only the size is capped; _timeRun keeps counting. The surplus is not saved up, since
  // PayFromBall starts from the actual ball size.
  if (_scale >= maxScale) _scale = maxScale;
  objSnow->setLocalScale(glm::vec3(_scale));
}

// Has no end of its own: it runs until its routine is stopped, as the finish does with
// StopAllRoutines at the kick point.
engine::Routine CharacterBase::ie_ScaleBall() {
  for (;;) {
    _timeRun += engine::Time::deltaTime();
    ScaleBall();
    co_await Yielders::Get(kScaleBallInterval);
  }
}

// sizeBase counts seconds of running, not scale units: 3 with speedSnow 2 and no bonus gives a
// ball of 3 * 2 + 1 = 7.
void CharacterBase::SetDefaultSnowSize(int sizeBase) {
  _timeRun = float(sizeBase);
  ScaleBall();
}

void CharacterBase::SnowBallBonce() {
  _isBounce = false;
  if (!objSnowRotate) return;
  // Ends an earlier roll first, so that two endless tweens never turn the same node.
  engine::Tween::KillAll(objSnowRotate.get());
  _isBounce = true;
  if (objSnow) objSnow->setLocalRotation(glm::quat(1, 0, 0, 0));
  objSnowRotate->setLocalRotation(glm::quat(1, 0, 0, 0));
  // A full turn ends in the pose it began with, so restarting it every second shows no jump.
  engine::Tween::LocalRotate(objSnowRotate.get(), {360, 0, 0}, 1, engine::RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
}

void CharacterBase::SnowballPause() {
  // Clearing the flag is what lets the next ScaleBall start the roll again.
  _isBounce = false;
  if (objSnowRotate) engine::Tween::KillAll(objSnowRotate.get());
}

// Sharing the player's island does not count as behind: stage 1 against 2 is true, 2 against 2
// false. Without a manager or a player the answer is false.
bool CharacterBase::CheckPlayerBehind() const {
  if (idCharacter == 0) return false;
  GameManager* gm = GameManager::ins.get();
  if (!gm || !gm->player) return false;
  return curStage < gm->player->curStage;
}

void CharacterBase::SnowBallBreak() {
  if (!objSnow || !objSnow->gameObject()->activeSelf()) return;
  // Read before the reset below, because both the trace record and the effect's scale need the
  // size the ball had.
  const float size = objSnow->localScale().x;
  if (auto rec = engine::Trace::Begin("ball_break")) rec.Int("racer", idCharacter).Float("size", size);

  if (objTrail) objTrail->emitting = false;

  GameManager* gm = GameManager::ins.get();
  if (gm && objSnowRotate) {
    if (engine::GameObject* fx =
            SimplePool::Spawn(gm->fx_SnowBreak, objSnowRotate->position(), glm::quat(1, 0, 0, 0))) {
      fx->transform()->setLocalScale(glm::vec3(std::min(size, kMaxBreakEffectScale)));
      // Held by reference, so the timer skips an effect destroyed in the meantime.
      engine::Ref<engine::GameObject> effect = fx;
      Timer::Schedule(this, kBreakEffectSeconds, [effect] {
        if (effect) SimplePool::Despawn(effect.get());
      });
    }
  }

  // The roll has to stop before the rotations are reset, or its tween would go on turning the
  // node.
  SnowballPause();
  objSnow->setLocalRotation(glm::quat(1, 0, 0, 0));
  objSnow->setLocalScale(glm::vec3(0));
  if (objSnowRotate) objSnowRotate->setLocalRotation(glm::quat(1, 0, 0, 0));
  // The inactive object also makes a second call return at the top, so one ball breaks and is
  // recorded once.
  objSnow->gameObject()->SetActive(false);
  _timeRun = 0;
  _isFirstAnim = false;
  objSnow->setLocalPosition(kBallRestPosition);
}

// Paying 1 from a ball of 5 leaves 4; with the default tuning _timeRun becomes (4 - 0.5) / 2 =
// 1.75, and the next step without a bonus makes 4.5. A remainder below timeCreateSnow gives a
// negative time.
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

// Several state changes within one frame collapse into the last one.
void CharacterBase::LateUpdate() { PushAnim(); }

int CharacterBase::IceMoveAutoAnimValue() const {
  float yaw = transform()->eulerAngles().y;
  return yaw < 90 ? RacerAnimStage::Run : RacerAnimStage::IceMove;
}

void CharacterBase::PushAnim() {
  if (_stage == _oldstage) return;
  // Marked as pushed even while anim is null, so an animator attached later gets nothing until the
  // state changes or _oldstage is set back to None.
  _oldstage = _stage;
  engine::Animator* a = anim.get();
  if (!a) return;
  // The booster replaces all three run values. It is read only at a push, so switching it in the
  // middle of a run shows at the next push.
  auto run = [&](int plain) { a->SetInteger("stage", isBooster ? RacerAnimStage::BoosterSlide : plain); };
  switch (_stage) {
    case CharacterStage::None:
    case CharacterStage::Lava_Move: break;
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
    // The names cross here: Jump sends the value called Slide, while Slide sends BoosterSlide, the
    // same value as a boosted run.
    case CharacterStage::Jump: a->SetInteger("stage", RacerAnimStage::Slide); break;
    case CharacterStage::Ice_Move_Auto: a->SetInteger("stage", IceMoveAutoAnimValue()); break;
    case CharacterStage::Slide: a->SetInteger("stage", RacerAnimStage::BoosterSlide); break;
  }
}

}  // namespace kelvora
