/*
 * Grows a deck ahead of a rolling ball and charges the ball for it. OnEnable measures the deck and
 * derives the price per metre, OnTriggerEnter records the lane's racer and its ball, and Update
 * compares a probe point near the ball with the length built so far and buys the difference.
 * OnTriggerExit decides by position whether the racer got across. _isTrigger gates Update, and a
 * _maxSize of 0 turns growth off while entering and leaving are still handled.
 */
#include "game/crossings/Bridge_Normal.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

#include "game/emotes/EmojiControl.h"
#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_Normal);

namespace {
// A racer that leaves the volume more than this far past the crossing's origin left at the far
// side; anything less is a step back onto the island it came from.
constexpr float kFarSideMargin = 1.0f;
// The probe looks this far ahead of the ball along the racer's facing.
constexpr float kFacingProbe = 0.5f;
}  // namespace

void Bridge_Normal::reflect(engine::Reflector& r) {
  Bridge::reflect(r);
  r.field("curScale", &Bridge_Normal::curScale);
  r.field("_isTrigger", &Bridge_Normal::_isTrigger);
  r.field("_maxSize", &Bridge_Normal::_maxSize);
  r.field("ratioConvert", &Bridge_Normal::ratioConvert);
}

// Needs endPos and objLand to be set; OnEnable checks both before it calls this.
float Bridge_Normal::MeasureLength() const {
  return glm::distance(endPos->transform()->position(), objLand->transform()->position());
}

glm::vec3 Bridge_Normal::ProbeOffset(const CharacterBase& racer) const {
  return racer.transRotate ? racer.transRotate->forward() * kFacingProbe : glm::vec3(0);
}

void Bridge_Normal::OnEnable() {
  if (UsesBaseEnableStep()) Bridge::OnEnable();
  _isTrigger = false;
  if (!endPos || !objLand) {
    engine::Log::Error("crossing '" + gameObject()->name() + "': " + (endPos ? "objLand" : "endPos") +
                       " is not set; the deck cannot grow");
    _maxSize = maxScale = 0;
    ratioConvert = 0;
    return;
  }
  const float length = MeasureLength();
  // The negated test refuses a NaN length as well as zero and negative ones; the division below
  // needs a positive length.
  if (!(length > 0)) {
    engine::Log::Error("crossing '" + gameObject()->name() +
                       "': endPos lies at the deck's origin (length 0); the deck cannot grow");
    _maxSize = maxScale = 0;
    ratioConvert = 0;
    return;
  }
  _maxSize = length;
  maxScale = length;
  // With a maxEnergy of 10 and a 20 m deck, each metre costs 0.5 snow.
  ratioConvert = maxEnergy / length;
}

CharacterBase* Bridge_Normal::LaneRacer(engine::Collider* other) const {
  if (!other) return nullptr;
  engine::GameObject* go = other->gameObject();
  if (!go->CompareTag("Player")) return nullptr;
  CharacterBase* racer = go->GetComponent<CharacterBase>();
  if (!racer || racer->idCharacter != idCharacter) return nullptr;
  return racer;
}

void Bridge_Normal::OnTriggerEnter(engine::Collider* other) {
  CharacterBase* racer = LaneRacer(other);
  if (!racer) return;
  _isTrigger = true;
  snowBall = racer->objSnow;
  _characterConnect = racer;
  racer->_isInBridge = true;
  if (racer->idCharacter == 0 && racer->transMove) {
    // Centre the player on its lane; bots follow their own paths.
    glm::vec3 p = racer->transMove->position();
    p.x = transform()->position().x;
    racer->transMove->setPosition(p);
  }
  OnRacerEntered(*racer);
}

void Bridge_Normal::Update() {
  CharacterBase* racer = _characterConnect.get();
  if (!_isTrigger || !racer || racer->idCharacter != idCharacter) return;
  if (snowBall && objLand && _maxSize > 0) {
    _tmpSize = snowBall->position() - objLand->transform()->position() + ProbeOffset(*racer);
    // OnEnable sets maxScale equal to _maxSize, so the target is the probe's z distance, capped at
    // the full length. A probe behind the deck's origin gives a negative target, which is below
    // the built length and costs nothing.
    _tmpScale = std::min(_tmpSize.z / _maxSize * maxScale, maxScale);
    if (curScale < _tmpScale) {
      // Only the missing stretch is charged: at 0.5 snow per metre, growing from 5 m to 7 m asks
      // for 1. If the payment is refused, curScale stays and the stretch is tried again on a later
      // frame.
      if (racer->DegSizeSnowBall((_tmpScale - curScale) * ratioConvert)) {
        curScale = std::min(_tmpScale, _maxSize);
        // Only z grows: the default _sizeScale of (1, 1, 0) and a length of 7 give a scale of (1,
        // 1, 7).
        objLand->transform()->setLocalScale(_sizeScale + glm::vec3(0, 0, 1) * curScale);
      }
    }
  }
  // The payment may have knocked the racer off the crossing's books (a hit, a ride).
  if (_characterConnect) AfterFill(*_characterConnect);
}

void Bridge_Normal::OnTriggerExit(engine::Collider* other) {
  CharacterBase* racer = LaneRacer(other);
  if (!racer) return;
  // With the crossing at z 50, a racer leaving at 51.5 has crossed, while one leaving at 50.6 has
  // stepped back.
  const bool done = other->transform()->position().z > transform()->position().z + kFarSideMargin;
  OnRacerLeft(*racer, done);
}

void Bridge_Normal::OnRacerLeft(CharacterBase& racer, bool done) {
  CharacterBase& connected = _characterConnect ? *_characterConnect : racer;
  if (done) {
    Finish(connected);
    if (connected.emojiControl) connected.emojiControl->ShowEmoji(true, false);
  }
  racer._stage = CharacterStage::Run0;
  racer._oldstage = CharacterStage::None;
  // Clearing this flag is what stops Update; _characterConnect is not cleared here.
  _isTrigger = false;
  racer._isInBridge = false;
}

void Bridge_Normal::Finish(CharacterBase& racer) {
  // Either collider may be missing; the racer still moves on to the next stage.
  if (engine::Collider* deck = DeckCollider()) deck->setEnabled(false);
  if (auto* volume = gameObject()->GetComponent<engine::Collider>()) volume->setEnabled(false);
  racer.SetStage(stepNext);
}

}  // namespace kelvora
