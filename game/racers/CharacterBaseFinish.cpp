#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

#include "services/ServiceHub.h"
#include "services/attribution/IAttributionService.h"

#include "game/audio/SoundController.h"
#include "game/foundation/SimplePool.h"
#include "game/foundation/Yielders.h"
#include "game/level/GameManager.h"
#include "game/maps/MapManager.h"
#include "game/profile/DataManager.h"
#include "game/racers/BallDistance.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/CharacterEvent.h"
#include "game/racers/ScoreWin.h"
#include "game/screens/CanvasManager.h"

// The racer's finish, apart from its core (CharacterBase.cpp): walk to the kick point, kick the
// ball down the score lane, count the score. It is the one part of a racer that reaches the
// screens (the score on the in-race panel), the stored coins and the attribution platform.

namespace kelvora {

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
    engine::Log::Error(
        "racer '" + gameObject()->name() +
        "': the end island's score lane (IsLandManager.listPathEndgame) needs at least 3 points; no kick");
    return;
  }
  std::array<glm::vec3, 2> firstLeg;
  size_t firstPoints = 0;
  for (size_t i = 0; i < 2; ++i)
    if (island->listPathEndgame[i]) firstLeg[firstPoints++] = island->listPathEndgame[i]->transform()->position();

  engine::World& world = gameObject()->world();
  engine::GameObject* carrier = _readyCarrier ? _readyCarrier->gameObject() : world.CreateObject("KickCarrier");
  carrier->transform()->setPosition(objSnow->position());
  objSnow->SetParent(carrier->transform(), true);
  // From now on the camera follows the ball.
  if (engine::GameObject* camera = world.FindWithTag("MainCamera"))
    camera->transform()->SetParent(carrier->transform(), true);
  _kickCarrier = carrier->transform();

  SnowBallBonce();
  // The carrier's tweens belong to the carrier, not to the racer: they hold the racer by
  // reference and do nothing once it is gone.
  engine::Ref<CharacterBase> self(this);
  engine::Tween::Path(carrier->transform(), std::span<const glm::vec3>(firstLeg.data(), firstPoints), kKickSpeed,
                      engine::PathType::Linear, kKickPathResolution)
      .SetSpeedBased()
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        CharacterBase* racer = self.get();
        IsLandManager* lane = racer ? racer->_mainIsland.get() : nullptr;
        if (!lane || !racer->_kickCarrier) return;
        std::vector<glm::vec3> secondLeg;
        for (size_t i = 2; i < lane->listPathEndgame.size(); ++i)
          if (lane->listPathEndgame[i]) secondLeg.push_back(lane->listPathEndgame[i]->transform()->position());
        engine::Tween::Path(racer->_kickCarrier.get(), secondLeg, kKickSpeed, engine::PathType::Linear,
                            kKickPathResolution)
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

  if (DataManager* data = DataManager::ins.get())
    data->playerData.AddGem(coins);
  else
    engine::Log::Error("racer '" + gameObject()->name() + "': no DataManager; the kick's " + std::to_string(coins) +
                       " coins are lost");
  if (auto rec = engine::Trace::Begin("score")) rec.Int("zone", zone).Int("coins", coins);
  if ((gm = GameManager::ins.get())) gm->SetEndGame(idCharacter, this);
}

}  // namespace kelvora
