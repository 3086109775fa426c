#include "game/racers/PlayerController.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

#include "game/ads/AdsManager.h"
#include "game/animals/AnimalEvent.h"
#include "game/audio/SoundController.h"
#include "game/audio/VibrationsManager.h"
#include "game/crossings/Bridge.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/foundation/GameHelper.h"
#include "game/foundation/StoredKeys.h"
#include "game/foundation/Timer.h"
#include "game/foundation/Yielders.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/network/NetworkState.h"
#include "game/profile/DataManager.h"
#include "game/racers/CharacterEvent.h"
#include "game/racers/NotYourLane.h"
#include "game/racers/RacerAnimStage.h"
#include "game/ui/BoosterOffer.h"

namespace kelvora {

ENGINE_COMPONENT(PlayerController);

namespace {
constexpr float kProbeDistance = 10;      // ground is looked for this far below the probe point
constexpr float kTurnRate = 0.15f;        // share of the facing gap closed each frame on islands
constexpr float kIceGlideFactor = 1.25f;  // glide speed on ice over running speed
constexpr float kBoostStep = 1.5f;        // booster: step length and running-time factor
constexpr float kHitLift = 0.3f;          // a knocked-down body is lifted this much
constexpr float kBoostLift = 0.2f;        // a boosting body rides this much higher
constexpr float kMinDirection = 0.00001f;
constexpr float kRunTimeThreshold = 0.2f;  // stick share needed for running time to count
constexpr float kBallForLocalBoost = 4;    // above this ball size the booster flames are local
constexpr float kRun1Until = 3;            // running seconds of the second running state (Run1)
constexpr float kRunFastUntil = 4;         // running seconds of the RunFast clip on automatic ice

const char* BoolText(bool b) { return b ? "True" : "False"; }

glm::quat Yaw(float degrees) { return engine::EulerToQuat({0, degrees, 0}); }
}  // namespace

void PlayerController::reflect(engine::Reflector& r) {
  CharacterBase::reflect(r);
  r.field("joystick", &PlayerController::joystick);
  r.field("fx_Booster_Global", &PlayerController::fx_Booster_Global);
  r.field("fx_Booster_Local", &PlayerController::fx_Booster_Local);
  r.field("posCheckMove", &PlayerController::posCheckMove);
  r.field("maskCheckMove", &PlayerController::maskCheckMove);
  r.field("audio_Walk", &PlayerController::audio_Walk);
  r.field("_moveRotate", &PlayerController::_moveRotate);
  r.field("isCanMove", &PlayerController::isCanMove);
  r.field("iceMoveId", &PlayerController::iceMoveId);
  r.field("iceMoveId_old", &PlayerController::iceMoveId_old);
  r.field("_onU", &PlayerController::_onU);
  r.field("_onD", &PlayerController::_onD);
  r.field("_onL", &PlayerController::_onL);
  r.field("_onR", &PlayerController::_onR);
}

void PlayerController::Awake() {
  CharacterBase::Awake();
  _groundMask = 0;
  for (const std::string& name : maskCheckMove) {
    const int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) {
      engine::Log::Error("racer '" + gameObject()->name() + "': PlayerController.maskCheckMove names unknown layer '" +
                         name + "'; it is left out of the ground mask");
      continue;
    }
    _groundMask |= 1u << unsigned(layer);
  }
  if (_groundMask == 0) {
    engine::Log::Error("racer '" + gameObject()->name() +
                       "': PlayerController.maskCheckMove holds no known layer; the ground probe uses every layer");
    // With an empty mask no ray would find ground, and without ground no step is taken, so the
    // probe falls back to all layers.
    _groundMask = engine::Layers::Everything;
  }
  if (!transMove) transMove = transform();
  if (!transRotate || !objSnow || !posCheckMove)
    engine::Log::Error("racer '" + gameObject()->name() +
                       "': PlayerController needs transRotate, objSnow and posCheckMove; the racer will not move");
}

void PlayerController::Start() { StartRoutine(ie_Start()); }

engine::Routine PlayerController::ie_Start() {
  // Init looks up the start island in the map's list, so setup waits until a map manager exists.
  co_await engine::WaitUntil([] { return bool(MapManager::ins); });
  // Scene objects cannot name each other from a template: find the level's joystick and
  // introduce ourselves to the level controller when the scene did not.
  if (!joystick) joystick = gameObject()->world().FindObjectOfType<engine::Joystick>();
  if (GameManager* gm = GameManager::ins.get(); gm && !gm->player) gm->player = this;
  WearStoredSkin();
  curStage = 0;
  Init();
  RecordStage();
  if (txtName) {
    std::string name = DEFAULT_PLAYER_NAME;
    if (engine::Runtime::Current()) name = StoredKeys::GetText(StoredKeys::PLAYER_NAME);
    txtName->setText(GameHelper::UTF8TOUnicode(name));
  }
  co_await engine::WaitForSeconds{engine::Random::Global().Range(1.0f, 2.0f)};
  if (emojiControl) emojiControl->ShowEmoji(true, false);
}

// Puts the racer back to its starting state on the island curStage names, so curStage must be set
// first. An index outside the island list leaves _mainIsland as it was.
void PlayerController::Init() {
  isBooster = false;
  _timeRun = 0;
  _stage = CharacterStage::Idle;
  SnowBallBreak();
  // Must follow the break, which stops the roll.
  SnowBallBonce();
  _isFirstAnim = false;
  isCanHit = true;
  _isInBridge = false;
  _curSpeed = speed;
  idCharacter = 0;
  MapManager* map = MapManager::ins.get();
  if (map && curStage >= 0 && curStage < int(map->listIsland.size())) _mainIsland = map->listIsland[size_t(curStage)];
}

// ---------------------------------------------------------------- per frame

void PlayerController::UpdateBoosterEffects() {
  bool global = false, local = false;
  if (isBooster) {
    const bool ballActive = objSnow && objSnow->gameObject()->activeSelf();
    if (ballActive && BallSize() > kBallForLocalBoost)
      local = true;
    else
      global = true;
  }
  if (fx_Booster_Global && fx_Booster_Global->activeSelf() != global) fx_Booster_Global->SetActive(global);
  if (fx_Booster_Local && fx_Booster_Local->activeSelf() != local) fx_Booster_Local->SetActive(local);
}

void PlayerController::UpdateTrail() {
  if (!objTrail) return;
  if (_isInBridge || (isBlockControl && !_isEndGame))
    objTrail->emitting = false;
  else if (objSnow && objSnow->gameObject()->activeSelf())
    objTrail->emitting = true;
}

void PlayerController::PlaceSkin() {
  if (!anim) return;
  engine::Transform* skin = anim->transform();
  if (_stage == CharacterStage::Lava_Move && _isInBridge && transSnowTop)
    skin->setPosition(transSnowTop->position());
  else if (skin->localPosition() != glm::vec3(0))
    skin->setLocalPosition(glm::vec3(0));
}

bool PlayerController::StickHeld() const {
  // The primary touch drives the stick on a phone; on a desktop the joystick also reads the
  // arrow keys and WASD, which count as holding it. While an ad is showing the stick counts as
  // released.
  if (AdsManager* ads = AdsManager::Instance.get(); ads && ads->isShowingAds) return false;
  if (engine::Input::pointerHeld()) return true;
  return joystick && joystick->isHeld();
}

void PlayerController::MuteWalk(bool muted) {
  engine::AudioSource* walk = audio_Walk.get();
  if (!walk) return;
  walk->setMute(muted);
  // The loop starts with the first step heard, so a run with sound off never plays it.
  if (!muted && !walk->isPlaying()) walk->Play();
}

// Callers add the intended step to the probe point, so a place is tested before the racer moves
// there.
bool PlayerController::GroundBelow(const glm::vec3& from) const {
  return engine::Physics::Raycast(from, {0, -1, 0}, kProbeDistance, _groundMask);
}

// delta is in transMove's own axes: the node's rotation turns it before it is added to the world
// position.
void PlayerController::TranslateMove(const glm::vec3& delta) {
  engine::Transform* t = transMove.get();
  if (!t) return;
  t->setPosition(t->position() + t->rotation() * delta);
}

void PlayerController::StopRoll() {
  if (_isBounce) SnowballPause();
}

int PlayerController::AutoIceRunValue() const {
  if (isBooster) return RacerAnimStage::BoosterSlide;
  if (_timeRun <= timeCreateSnow) return RacerAnimStage::Run;
  if (_timeRun <= kRunFastUntil) return RacerAnimStage::RunFast;
  return RacerAnimStage::RunFastest;
}

int PlayerController::IceMoveAutoAnimValue() const {
  // Facing back along the crossing is the slide back; otherwise the racer runs.
  const float yaw = transRotate ? transRotate->localEulerAngles().y : 0;
  if (yaw >= 90) return RacerAnimStage::IceMove;
  return AutoIceRunValue();
}

// The frame of the player's racer, in its steps: the effects that follow the state, then (while
// the race is on and the racer is free) the ice glide, the stick's release or its steering, the
// step, the running stage and the ball's growth.
void PlayerController::Update() {
  UpdateBoosterEffects();
  UpdateTrail();
  PlaceSkin();
  if (!FreeToSteer()) return;

  const float dt = engine::Time::deltaTime();
  const bool onIce = _stage == CharacterStage::Ice_Move || _stage == CharacterStage::Ice_Move_Auto;
  if (onIce && _isInBridge) GlideOnIce(dt);
  if (!StickHeld()) {
    ReleaseStick(onIce);
    return;
  }
  const glm::vec2 stick = ReadStick();
  TurnToStick(stick);
  if (!StepThisFrame()) return;
  Step(stick, dt);
  PickRunStage();
  AddRunTime(dt);
  if (objSnow->gameObject()->activeSelf() || _timeRun >= timeCreateSnow) ScaleBall();
}

bool PlayerController::FreeToSteer() {
  GameManager* gm = GameManager::ins.get();
  // No step is taken past a refusal here, so no footsteps either.
  if (!gm || isBlockControl || !gm->isGamePlaying || _stage == CharacterStage::Die) {
    MuteWalk(true);
    return false;
  }
  return transRotate && posCheckMove && objSnow;
}

void PlayerController::GlideOnIce(float dt) {
  // Ice glides on by itself along the facing, held stick or not.
  _disMove = transRotate->forward() * dt * _curSpeed * kIceGlideFactor;
  if (GroundBelow(posCheckMove->position() + _disMove)) {
    _curSpeed = speed;
  } else {
    _disMove = glm::vec3(0);
    _curSpeed = 0;
  }
  TranslateMove(_disMove);
}

void PlayerController::ReleaseStick(bool onIce) {
  MuteWalk(true);
  if (onIce && _isInBridge) {
    // Letting go on an automatic ice crossing turns the racer round: the glide carries it back.
    ConnectorManager* connectors = ConnectorManager::ins.get();
    Bridge* bridge = connectors ? connectors->GetConnector(curStage, idCharacter) : nullptr;
    if (bridge && bridge->type == BridgeType::Ice_Auto) transRotate->setLocalRotation(Yaw(180));
    _oldstage = CharacterStage::None;
    return;
  }
  if (!onIce && _stage == CharacterStage::Lava_Move && _isInBridge) {
    // On lava the racer stands on its ball: the state stays, the clip shows it standing.
    if (anim) anim->SetInteger("stage", RacerAnimStage::Idle);
    StopRoll();
    return;
  }
  _stage = CharacterStage::Idle;
  StopRoll();
}

glm::vec2 PlayerController::ReadStick() {
  _curSpeed = speed;
  isCanMove = GroundBelow(posCheckMove->position());
  if (!isCanMove && _isInBridge) _curSpeed = 0;
  return {joystick ? joystick->Horizontal() : 0, joystick ? joystick->Vertical() : 0};
}

void PlayerController::TurnToStick(const glm::vec2& stick) {
  const float target = glm::degrees(engine::PortableMath::Atan2(stick.x, stick.y));
  if (_isInBridge) {
    // On a crossing the racer faces along it, forwards or back.
    const float e = std::fmod(target + 360, 360.0f);
    _moveRotate = (e < 90 || e > 270) ? 0.0f : 180.0f;
  } else {
    float d = target - _moveRotate;
    d -= 360 * std::floor(d / 360);
    if (d > 180) d -= 360;
    _moveRotate += kTurnRate * d;
  }
  transRotate->setLocalRotation(Yaw(_moveRotate));

  iceMoveId = _moveRotate == 0 ? 0 : 180;
  if (iceMoveId != iceMoveId_old) {
    iceMoveId_old = iceMoveId;
    const float variant = 0.5f * float(engine::Random::Global().Range(0, 2));
    if (anim) anim->SetFloat("slide_stage", variant);
  }
}

bool PlayerController::StepThisFrame() {
  if (_curSpeed == 0) return false;
  if (_stage == CharacterStage::Ice_Move && _isInBridge) return false;
  if (_stage == CharacterStage::Ice_Move_Auto && _isInBridge) {
    if (anim) anim->SetInteger("stage", _moveRotate == 180 ? RacerAnimStage::IceMove : AutoIceRunValue());
    return false;
  }
  return true;
}

void PlayerController::Step(const glm::vec2& stick, float dt) {
  engine::Transform* root = transform();
  const glm::vec3 dir = root->right() * stick.x + root->forward() * stick.y;
  _moveDirection = glm::length(dir) > kMinDirection ? glm::normalize(dir) : glm::vec3(0);
  if (isCanMove) {
    if ((_moveDirection.z > 0 && _onU) || (_moveDirection.z < 0 && _onD)) _moveDirection.z = 0;
    if ((_moveDirection.x < 0 && _onL) || (_moveDirection.x > 0 && _onR)) _moveDirection.x = 0;
  }
  if (_isInBridge) _moveDirection = _moveRotate == 0 ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1);
  const SoundController* sound = SoundController::ins.get();
  MuteWalk(!sound || !sound->OnSound);

  _disMove = _moveDirection * dt * _curSpeed;
  const glm::vec3 step = isBooster ? _disMove * kBoostStep : _disMove;
  if (GroundBelow(posCheckMove->position() + step))
    TranslateMove(step);
  else if (_foreignLane && _moveDirection.z > kRunTimeThreshold && !_isInBridge) {
    // Stopped at another racer's crossing: say so rather than stand there silently.
    if (auto* reaction = GetComponent<NotYourLane>()) reaction->Trigger();
  }
}

void PlayerController::PickRunStage() {
  if (_stage == CharacterStage::Lava_Move && _isInBridge) {
    if (anim) anim->SetInteger("stage", RacerAnimStage::Run);
  } else if (isBooster) {
    _stage = CharacterStage::Slide;
    if (charEvent) charEvent->SetBooster(true);
  } else {
    if (charEvent) charEvent->SetBooster(false);
    if (_timeRun <= timeCreateSnow)
      _stage = CharacterStage::Run0;
    else if (_timeRun <= kRun1Until)
      _stage = CharacterStage::Run1;
    else
      _stage = CharacterStage::Run2;
  }
}

void PlayerController::AddRunTime(float dt) {
  // Only a real step off the crossings counts as running time (the ball grows from it).
  if (_isInBridge) return;
  if (std::abs(_moveDirection.x) <= kRunTimeThreshold && std::abs(_moveDirection.z) <= kRunTimeThreshold) return;
  float add = dt * (_curSpeed > 0 ? 1.0f : 0.0f);
  if (isBooster) add *= kBoostStep;
  _timeRun += add;
}

// ---------------------------------------------------------------- volumes

void PlayerController::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  const std::string& tag = go->tag();
  if (tag == "EndGame") {
    EndGame(true);
  } else if (auto* crossing = go->GetComponent<Bridge_Normal>(); crossing && crossing->idCharacter != idCharacter) {
    // Another racer's snow-filled crossing: its deck is not ground for this racer.
    _foreignLane = crossing;
  } else if (tag == "Elevator" || tag == "Ray" || tag == "IceBridge") {
    // The ridden crossings take the racer on board from their own side.
  } else if (tag == "ADS") {
    go->world().Destroy(go);
  } else if (tag == "Booster") {
    // The pickup is paid with a rewarded advertisement, and only if the player says yes when
    // asked; a no costs nothing and leaves the pickup to be touched again. Without an ad it stays
    // to be tried again, and nothing is asked.
    AdsManager* ads = AdsManager::Instance.get();
    // The question lives on the in-race overlay, hidden until asked.
    std::vector<BoosterOffer*> offers;
    go->world().FindObjectsOfType(offers, true);
    BoosterOffer* offer = offers.empty() ? nullptr : offers.front();
    if (ads && offer && NetworkState::IsReachable() && ads->IsRewardReady()) {
      engine::Transform* parent = go->transform()->parent();
      engine::Ref<engine::GameObject> pickup = parent ? parent->gameObject() : go;
      offer->Ask([self = engine::Ref<PlayerController>(this), pickup] {
        AdsManager* ads = AdsManager::Instance.get();
        if (!ads || !NetworkState::IsReachable() || !ads->IsRewardReady()) return;
        if (pickup) pickup->world().Destroy(pickup.get());
        ads->ShowReward([self] {
          if (self) self->Buff();
        });
      });
    }
  } else if (tag == "WU") {
    _onU = true;
  } else if (tag == "WD") {
    _onD = true;
  } else if (tag == "WL") {
    _onL = true;
  } else if (tag == "WR") {
    _onR = true;
  } else if (tag == "Animal") {
    if (go->GetComponent<AnimalEvent>()) GetHit(go->transform(), true);
  }
}

void PlayerController::OnTriggerExit(engine::Collider* other) {
  if (!other) return;
  if (_foreignLane && other->gameObject() == _foreignLane->gameObject()) _foreignLane = nullptr;
  const std::string& tag = other->gameObject()->tag();
  if (tag == "WU")
    _onU = false;
  else if (tag == "WD")
    _onD = false;
  else if (tag == "WL")
    _onL = false;
  else if (tag == "WR")
    _onR = false;
}

// ---------------------------------------------------------------- ball, hits, stages

bool PlayerController::DegSizeSnowBall(float size) {
  // The sound is decided before the payment, while the ball still has its old size.
  if (objSnow && objSnow->gameObject()->activeSelf() && BallSize() > 0.5f)
    if (SoundController* sound = SoundController::ins.get()) sound->Sound_MoveBridge();
  const float left = PayFromBall(size);
  // Size 3 paying 1 leaves 2 and the ball stays. Size 1.2 paying 1 leaves 0.2, so the ball breaks,
  // yet the result is true because something was left.
  if (left <= 0.4f) {
    SnowBallBreak();
    engine::Tween::KillAll(transform());
  }
  return left > 0;
}

void PlayerController::GetHit(engine::Transform* trans, bool isSound) {
  if (_stage == CharacterStage::Die || !isCanHit) return;
  if (isSound) {
    if (SoundController* sound = SoundController::ins.get()) sound->Sound_Hit();
    if (VibrationsManager* vibration = VibrationsManager::instance.get()) vibration->TriggerLightImpact();
  }
  if (transRotate) transRotate->setLocalPosition({0, kHitLift, 0});
  _stage = CharacterStage::Die;
  // Traced here, where every knock-down of the player happens, whatever knocked it down.
  RecordHit();
  SnowBallBreak();
  AdsManager* ads = AdsManager::Instance.get();
  const bool isSpamAds = ads ? ads->isSpamAds : true, showInPlayHit = ads ? ads->IS_SHOW_IN_PLAY_HIT : true;
  engine::Log::Warning(std::string("Get Hit: ") + BoolText(!isSpamAds) + " " + BoolText(showInPlayHit));
  if (emojiControl) emojiControl->ShowEmoji(false, false);
  Timer::Schedule(this, kHitSeconds, [self = engine::Ref<PlayerController>(this)] {
    if (!self) return;
    if (self->transRotate) {
      const float yaw = self->transRotate->localEulerAngles().y;
      self->transRotate->setLocalRotation(Yaw(yaw));
      self->transRotate->setLocalPosition(glm::vec3(0));
    }
    self->transform()->setRotation(glm::quat(1, 0, 0, 0));
    self->_stage = CharacterStage::Idle;
  });
}

// curStage takes even an index outside the island list, and _mainIsland then stays as it was. The
// trace comes last because it writes curStage.
void PlayerController::SetStage(int stage) {
  curStage = stage;
  MapManager* map = MapManager::ins.get();
  if (map && stage >= 0 && stage < int(map->listIsland.size())) _mainIsland = map->listIsland[size_t(stage)];
  RecordStage();
}

// ---------------------------------------------------------------- booster

void PlayerController::Buff() { SetBuff(); }

// Without a level controller ie_Buff never starts, so there is no boost at all.
void PlayerController::SetBuff() {
  if (GameManager* gm = GameManager::ins.get()) gm->StartRoutine(ie_Buff());
}

engine::Routine PlayerController::ie_Buff() {
  // Runs on the level controller: hold the racer by reference, it may be gone when we wake.
  engine::Ref<PlayerController> self = this;
  if (charEvent) charEvent->SetBooster(true);
  isBooster = true;
  // StopBuff subtracts the same constant, so the two lines must change together.
  if (transRotate) transRotate->setLocalPosition(transRotate->localPosition() + glm::vec3(0, kBoostLift, 0));
  co_await Yielders::Get(kBoostSeconds);
  if (!self) co_return;
  StopBuff();
}

void PlayerController::StopBuff() {
  if (charEvent) charEvent->SetBooster(false);
  if (transRotate) transRotate->setLocalPosition(transRotate->localPosition() - glm::vec3(0, kBoostLift, 0));
  isBooster = false;
}

// ---------------------------------------------------------------- skins

void PlayerController::WearStoredSkin() {
  if (DataManager* data = DataManager::ins.get()) WearSkin(data->playerData.skinUsed);
}

void PlayerController::WearSkin(PlayerSkin skinId) {
  DataManager* data = DataManager::ins.get();
  if (!data || !data->skinRegister) return;
  const SkinInfo* entry = nullptr;
  for (const SkinInfo& info : data->skinRegister->listSkin)
    if (info.id == skinId) {
      entry = &info;
      break;
    }
  if (!entry) return;
  PlayerData& profile = data->playerData;
  if (!profile.CheckSkinCollected(entry->id)) profile.skinCollected.push_back(entry->id);
  profile.skinUsed = entry->id;
  if (const engine::Template* model = entry->model.get())
    PutOnSkinModel(*model);
  else
    engine::Log::Error("skin registry: Skin_" + std::to_string(int(skinId)) + " names no loadable model ('" +
                       entry->model.name() + "'); the racer keeps the model it wears");
  data->SaveData();
}

// The skin the profile returns here becomes collected, worn and saved if the registry lists it.
void PlayerController::TestSkin() {
  if (DataManager* data = DataManager::ins.get()) WearSkin(data->playerData.GetSkinNotCollected());
}

// The animator must sit on the model's top node, because the swap takes that node's parent for the
// new model and destroys that node. A racer without an animator gets its model under transRotate.
void PlayerController::PutOnSkinModel(const engine::Template& model) {
  engine::Transform* old = anim ? anim->transform() : nullptr;
  engine::Transform* parent = old ? old->parent() : transRotate.get();
  if (!parent) return;
  engine::GameObject* skin = gameObject()->world().Instantiate(model, parent);
  engine::Transform* t = skin->transform();
  t->setLocalPosition(glm::vec3(0));
  t->setLocalRotation(glm::quat(1, 0, 0, 0));
  t->setLocalScale(glm::vec3(1));
  // anim and charEvent may still point into the old model at this moment; both are replaced right
  // below, and charEvent becomes null if the new model has no relay.
  if (old) gameObject()->world().DestroyImmediate(old->gameObject());
  anim = skin->GetComponentInChildren<engine::Animator>(true);
  charEvent = skin->GetComponentInChildren<CharacterEvent>(true);
  if (charEvent) {
    // Without this link the model's clip events, the kick among them, would not reach the racer.
    charEvent->main = this;
    if (emojiControl) emojiControl->transFollower = charEvent->transHead;
  }
  // The new controller starts from its default state: make the next push re-send ours.
  _oldstage = CharacterStage::None;
}

}  // namespace kelvora
