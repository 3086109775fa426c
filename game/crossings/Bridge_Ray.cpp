/*
 * Runs the carriage ride as a chain of tweens. OnTriggerCharacter makes the racer jump to the
 * seat, FirstLeg attaches it there and sets the carriage moving, SecondLeg continues along the
 * rail and schedules the drop, and EndMove and EndMove_Kill let the racer go. From FirstLeg on the
 * tweens move the carriage, and the racer follows as a child of its seat. Between the steps _home
 * keeps the racer's old parent, _route the points of the current leg and _dropCopy the hidden
 * falling copy. Callbacks test their references again, since the racer or the crossing may be gone
 * by the time they run.
 */
#include "game/crossings/Bridge_Ray.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

#include "game/crossings/RideSupport.h"
#include "game/foundation/Timer.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/RacerAnimStage.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_Ray);

namespace {
constexpr int kPathResolution = 10;
constexpr size_t kFirstLegEnd = 4;  // the first leg is listPosRay[1..3]
constexpr float kJumpHeight = 2;    // the jump's midpoint is raised this much
constexpr float kBigBallLift = 0.25f;
const glm::vec3 kReleaseVelocity{0, -20, 12};
constexpr float kTurnBackSeconds = 0.5f;
}  // namespace

void Bridge_Ray::reflect(engine::Reflector& r) {
  Bridge::reflect(r);
  r.field("listPosRay", &Bridge_Ray::listPosRay);
  r.field("transCar", &Bridge_Ray::transCar);
  r.field("transPlayer", &Bridge_Ray::transPlayer);
  r.field("mesh", &Bridge_Ray::mesh);
  r.field("objCar", &Bridge_Ray::objCar);
}

void Bridge_Ray::OnTriggerEnter(engine::Collider* other) {
  if (CharacterBase* player = ride::BoardingPlayer(other)) OnTriggerCharacter(player);
}

void Bridge_Ray::Awake() {
  // Enough for either leg: the first needs up to four points, the second one more than the entries
  // from 4 on. With 7 entries that is 4 points each, within the 8 reserved.
  _route.reserve(listPosRay.size() + 1);
  if (transPlayer) transPlayer->ReserveChildren(1);  // the rider's seat
}

void Bridge_Ray::Start() {
  const engine::Template* source = objCar.get();
  // Without a carriage or a template no copy is made, and CloneDropCar then only hides the mesh.
  if (!transCar || !source) return;
  engine::GameObject* copy = gameObject()->world().Instantiate(*source, transCar->position(), transCar->rotation());
  copy->SetActive(false);
  // The copy needs a body to fall once it is activated, so one is added if the template has none.
  if (!copy->GetComponent<engine::Rigidbody>()) copy->AddComponent<engine::Rigidbody>();
  _dropCopy = copy;
}

void Bridge_Ray::OnDestroy() {
  // CloneDropCar clears _dropCopy when it drops the copy, so this destroys only a copy that was
  // never dropped.
  if (engine::GameObject* copy = _dropCopy.get()) engine::Destroy(copy);
}

// Needs transPlayer, which OnTriggerCharacter checks first. From (0, 0, 0) to a seat at (0, 1, 4)
// the midpoint is (0, 0.5, 2), raised to (0, 2.5, 2).
std::array<glm::vec3, 3> Bridge_Ray::GetPathPlayer(const CharacterBase* character) const {
  const glm::vec3 from = character->transform()->position();
  const glm::vec3 seat = transPlayer->position();
  return {from, (from + seat) * 0.5f + glm::vec3(0, kJumpHeight, 0), seat};
}

void Bridge_Ray::GetPath_1(std::vector<glm::vec3>& points) const {
  // Starting at the carriage's present position keeps it from jumping when the tween begins. Null
  // waypoints are left out.
  points.assign(1, transCar->position());
  for (size_t i = 1; i < kFirstLegEnd && i < listPosRay.size(); ++i)
    if (listPosRay[i]) points.push_back(listPosRay[i]->position());
}

void Bridge_Ray::GetPath_2(std::vector<glm::vec3>& points) const {
  // The first leg has already brought the carriage to its last waypoint, so this leg continues
  // from there.
  points.assign(1, transCar->position());
  for (size_t i = kFirstLegEnd; i < listPosRay.size(); ++i)
    if (listPosRay[i]) points.push_back(listPosRay[i]->position());
}

void Bridge_Ray::OnTriggerCharacter(CharacterBase* character) {
  if (!character) return;
  if (!transCar || !transPlayer) return;  // this lane's carriage has made its one ride
  if (!ride::Board(*character, stepNext, listPosRay.size(), "rail carriage", *gameObject())) return;
  CharacterBase& racer = *character;
  // The parent has to be read now, because FirstLeg replaces it with the seat.
  _home = racer.transform()->parent();

  // The jump into the seat.
  racer._stage = racer._oldstage;
  ride::SetAnimStage(racer, RacerAnimStage::Jump);
  ride::SetKinematic(racer, true);
  racer.isCanHit = false;
  if (racer.emojiControl) racer.emojiControl->ShowEmoji(true, false);
  engine::Ref<CharacterBase> rider = character;
  engine::Ref<Bridge_Ray> self = this;
  // The path is worked out once, at take-off. That is enough because the ride does not move the
  // carriage until FirstLeg, after the landing.
  const std::array<glm::vec3, 3> jump = GetPathPlayer(character);
  engine::Tween::Path(racer.transform(), jump, kJumpSeconds, engine::PathType::CatmullRom, kPathResolution)
      .SetEase(engine::Ease::Linear)
      .OnUpdate([rider] {
        if (rider) rider->_oldstage = rider->_stage;
      })
      .OnComplete([self, rider] {
        if (self && rider) self->FirstLeg(rider.get());
      });
}

void Bridge_Ray::FirstLeg(CharacterBase* character) {
  if (!transCar || !transPlayer) return;
  CharacterBase& racer = *character;
  // A ball whose local x scale is above 4 has its model moved 0.25 up and 0.25 along +z. The timer
  // in SecondLeg sets the model's local position back to zero.
  if (racer.objSnow && racer.objSnow->localScale().x > kBigBall && racer.snowModel)
    racer.snowModel->setPosition(racer.snowModel->position() + glm::vec3(0, kBigBallLift, kBigBallLift));
  racer.transform()->SetParent(transPlayer.get(), true);
  engine::Ref<CharacterBase> rider = character;
  engine::Ref<Bridge_Ray> self = this;
  GetPath_1(_route);
  engine::Tween::Path(transCar.get(), _route, kFirstLegSpeed, engine::PathType::CatmullRom, kPathResolution)
      .SetSpeedBased()
      .SetOrientToPath(0)
      .SetEase(engine::Ease::InQuad)
      .OnUpdate([rider] {
        // The carriage turns to follow the rail and would turn its child with it; resetting the
        // world rotation on each update keeps the racer facing along +z.
        if (rider) rider->transform()->setRotation(glm::quat(1, 0, 0, 0));
      })
      .OnComplete([self, rider] {
        if (self && rider) self->SecondLeg(rider.get());
      });
}

void Bridge_Ray::SecondLeg(CharacterBase* character) {
  if (!transCar) return;
  engine::Ref<CharacterBase> rider = character;
  engine::Ref<Bridge_Ray> self = this;
  GetPath_2(_route);
  engine::Tween::Path(transCar.get(), _route, kSecondLegSpeed, engine::PathType::CatmullRom, kPathResolution)
      .SetSpeedBased()
      .SetOrientToPath(0)
      .SetEase(engine::Ease::Linear)
      .OnUpdate([rider] {
        if (rider) rider->transform()->setRotation(glm::quat(1, 0, 0, 0));
      })
      .OnComplete([self, rider] {
        if (self && rider) self->EndMove(self->_home.get(), rider.get());
      })
      .OnKill([self, rider] {
        if (self && rider) self->EndMove_Kill(self->_home.get(), rider.get());
      });
  // At 20 m/s the drop comes about 45 m into the leg. It goes ahead even if the racer is gone;
  // only the model and pose steps need the racer.
  Timer::Schedule(this, kDropDelay, [self, rider] {
    if (!self) return;
    if (rider) {
      if (rider->snowModel) rider->snowModel->setLocalPosition(glm::vec3(0));
      ride::SetAnimStage(*rider, RacerAnimStage::Slide);
    }
    self->CloneDropCar();
  });
}

void Bridge_Ray::CloneDropCar() {
  if (mesh) mesh->gameObject()->SetActive(false);
  engine::GameObject* copy = _dropCopy.get();
  if (!transCar || !copy) return;  // the carriage is already gone: nothing left to drop
  // Letting go of the copy here means a second call finds nothing to drop, and OnDestroy leaves
  // the falling copy to the timer below.
  _dropCopy = nullptr;
  // The copy has stood where Start placed it, so it takes over the carriage's current pose before
  // it becomes visible.
  copy->transform()->setPosition(transCar->position());
  copy->transform()->setRotation(transCar->rotation());
  copy->transform()->setLocalScale(transCar->localScale());
  copy->SetActive(true);
  engine::Ref<engine::GameObject> dropped = copy;
  Timer::Schedule(this, kDropLife, [dropped] {
    if (dropped) engine::Destroy(dropped.get());
  });
}

void Bridge_Ray::EndMove(engine::Transform* parent, CharacterBase* character) {
  CharacterBase& racer = *character;
  if (engine::Rigidbody* body = ride::BodyOf(racer)) {
    body->isKinematic = false;
    body->velocity = kReleaseVelocity;
  }
  engine::Ref<CharacterBase> rider = character;
  // The racer turns back over half a second, and the kill handler then sets the exact identity
  // rotation, even if the turn is cut short.
  engine::Tween::Rotate(racer.transform(), glm::vec3(0), kTurnBackSeconds, engine::RotateMode::Fast).OnKill([rider] {
    if (rider) rider->transform()->setRotation(glm::quat(1, 0, 0, 0));
  });
  // The racer has to leave the seat before the carriage is destroyed, or it would be destroyed
  // along with it as a child.
  racer.transform()->SetParent(parent, true);
  if (transCar) engine::Destroy(transCar->gameObject());
  racer._stage = CharacterStage::Idle;
  Timer::Schedule(this, kHitGuardSeconds, [rider] {
    if (!rider) return;
    rider->isBlockControl = false;
    rider->isCanHit = true;
    rider->ResetMove();
  });
}

void Bridge_Ray::EndMove_Kill(engine::Transform* parent, CharacterBase* character) {
  CharacterBase& racer = *character;
  if (engine::Rigidbody* body = ride::BodyOf(racer)) {
    body->isKinematic = false;
    body->velocity = glm::vec3(0);
  }
  // As in EndMove, the racer is detached before the carriage goes. An early stop reaches only this
  // handler, so it has to do the detaching itself.
  racer.transform()->SetParent(parent, true);
  racer.transform()->setRotation(glm::quat(1, 0, 0, 0));
  if (transCar) engine::Destroy(transCar->gameObject());
  racer.isBlockControl = false;
}

void Bridge_Ray::SetupColor(const std::string& mat, int id) { ride::ShowLaneVariant(meshColor, id); }

}  // namespace kelvora
