/*
 * Carries a racer across in stages, each started by the end of the previous tween: OnStart takes
 * control and walks the racer in, Ride moves the box with the racer attached, WalkOut detaches it
 * and walks it off, and Release gives control back. The racer and its original parent wait in a
 * RideSeat when one is free and otherwise in the callbacks, hence the two forms of Ride.
 */
#include "game/crossings/Bridge_Elevator.h"

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

#include "game/crossings/RideSupport.h"
#include "game/racers/CharacterBase.h"
#include "game/racers/RacerAnimStage.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_Elevator);

namespace {
const glm::vec3 kDoorOpen{0, -2, 0};
}  // namespace

void Bridge_Elevator::reflect(engine::Reflector& r) {
  Bridge::reflect(r);
  r.field("transBox", &Bridge_Elevator::transBox);
  r.field("transEnd", &Bridge_Elevator::transEnd);
  r.field("Door1", &Bridge_Elevator::Door1);
  r.field("Door2", &Bridge_Elevator::Door2);
  r.field("objFloor", &Bridge_Elevator::objFloor);
}

// Hides the entrance door until CloseDoor_1 shows it. This replaces the base enable step, so the
// base's delayed layer change does not run here; Start changes the layer of objFloor instead.
void Bridge_Elevator::OnEnable() {
  if (Door1) Door1->SetActive(false);
}

void Bridge_Elevator::Start() {
  if (idCharacter <= 0 || !objFloor) return;
  const int layer = engine::Layers::NameToLayer("Default");
  if (layer >= 0) objFloor->setLayer(layer);
}

void Bridge_Elevator::OnTriggerEnter(engine::Collider* other) {
  if (CharacterBase* player = ride::BoardingPlayer(other)) OnStart(player);
}

void Bridge_Elevator::OnStart(CharacterBase* character) {
  if (!character) return;
  CharacterBase& racer = *character;
  // The stage advances on boarding, not on arrival, so the racer already counts for the next
  // island during the ride.
  racer.SetStage(stepNext);
  // The parent is remembered before Ride changes it, so that WalkOut can put it back.
  engine::Ref<engine::Transform> home = racer.transform()->parent();

  // The control block and the kinematic body set here last until Release, leaving the tweens to
  // move the racer.
  racer.isBlockControl = true;
  ride::StopRacer(racer);
  racer.SnowballPause();
  ride::SetKinematic(racer, true);

  racer._stage = racer._oldstage;
  ride::SetAnimStage(racer, RacerAnimStage::Idle);

  const glm::vec3 at = transform()->position();
  // Snapping to the elevator's origin makes the walk start at the same point wherever the racer
  // touched the trigger.
  racer.transform()->setPosition(at);
  if (racer.emojiControl) racer.emojiControl->ShowEmoji(true, false);

  engine::Ref<CharacterBase> rider = character;
  engine::Ref<Bridge_Elevator> self = this;
  engine::Tween walkIn = engine::Tween::Move(racer.transform(), at + glm::vec3(0, 0, kWalkInDistance), kWalkInSeconds)
                             .SetEase(engine::Ease::Linear)
                             .OnUpdate([rider] {
                               // WalkOut copies _oldstage back into _stage, so each update of the
                               // walk refreshes it from the current state.
                               if (rider) rider->_oldstage = rider->_stage;
                             });
  // The ride's racer and home wait in a seat of the elevator, so the callbacks hold no more than
  // fits in a callback without a heap block; past the seats, the callback holds them itself.
  if (RideSeat* seat = FreeSeat()) {
    seat->rider = rider;
    seat->home = home;
    seat->taken = true;
    walkIn.OnComplete([self, seat] {
      if (!self) return;
      if (!seat->rider) {
        // A racer that vanished during the walk gives its seat back, or the seat would stay taken
        // for good.
        seat->taken = false;
        return;
      }
      self->Ride(seat);
    });
    return;
  }
  walkIn.OnComplete([self, rider, home] {
    if (self && rider) self->Ride(rider.get(), home.get());
  });
}

// Returns null when every seat is taken, and OnStart then falls back to capturing the racer and
// its parent.
Bridge_Elevator::RideSeat* Bridge_Elevator::FreeSeat() {
  for (RideSeat& seat : _seats)
    if (!seat.taken) return &seat;
  return nullptr;
}

void Bridge_Elevator::Ride(RideSeat* seat) {
  CharacterBase& racer = *seat->rider;
  engine::Transform* home = seat->home.get();
  // As a child of the box, the racer is carried by the box's tween and needs none of its own.
  if (transBox) racer.transform()->SetParent(transBox->transform(), true);
  CloseDoor_1();
  racer.isCanHit = false;
  if (!transBox || !transEnd) {
    // Without a box or an end point there is no ride: the seat is freed and the racer walks out at
    // once from where it stands.
    seat->taken = false;
    WalkOut(&racer, home);
    return;
  }
  engine::Ref<Bridge_Elevator> self = this;
  // No ease is asked for: the tweens' default ease applies.
  engine::Tween::Move(transBox->transform(), transEnd->transform()->position(), kRideSeconds).OnComplete([self, seat] {
    if (!self) return;
    // Freeing only clears the flag, so the racer and parent can still be read from the seat on the
    // next line.
    seat->taken = false;
    if (seat->rider) self->WalkOut(seat->rider.get(), seat->home.get());
  });
}

// The same ride for a racer without a seat; a change to one form of Ride belongs in the other too.
void Bridge_Elevator::Ride(CharacterBase* character, engine::Transform* home) {
  CharacterBase& racer = *character;
  if (transBox) racer.transform()->SetParent(transBox->transform(), true);
  CloseDoor_1();
  racer.isCanHit = false;
  engine::Ref<CharacterBase> rider = character;
  engine::Ref<Bridge_Elevator> self = this;
  engine::Ref<engine::Transform> parent = home;
  if (!transBox || !transEnd) {
    WalkOut(character, home);
    return;
  }
  // No ease is asked for: the tweens' default ease applies.
  engine::Tween::Move(transBox->transform(), transEnd->transform()->position(), kRideSeconds)
      .OnComplete([self, rider, parent] {
        if (self && rider) self->WalkOut(rider.get(), parent.get());
      });
}

void Bridge_Elevator::WalkOut(CharacterBase* character, engine::Transform* home) {
  CharacterBase& racer = *character;
  // Detaching comes before the walk, so the box no longer affects the racer while it walks off.
  racer.transform()->SetParent(home, true);
  OpenDoor_2();
  racer._stage = racer._oldstage;
  ride::SetAnimStage(racer, RacerAnimStage::RunFastest);
  engine::Ref<CharacterBase> rider = character;
  engine::Ref<Bridge_Elevator> self = this;
  // The target is measured from where the ride left the racer, along world +z.
  const glm::vec3 to = racer.transform()->position() + glm::vec3(0, 0, kWalkOutDistance);
  engine::Tween::Move(racer.transform(), to, kWalkOutSeconds).OnComplete([self, rider] {
    if (self && rider) self->Release(rider.get());
  });
}

void Bridge_Elevator::Release(CharacterBase* character) {
  CharacterBase& racer = *character;
  // Undoes what OnStart and Ride switched off. It runs only after the walk out has finished, so
  // the player cannot steer or be hit before then.
  ride::SetKinematic(racer, false);
  racer.isBlockControl = false;
  if (objFloor) objFloor->SetActive(false);
  racer.ResetMove();
  racer.isCanHit = true;
}

void Bridge_Elevator::CloseDoor_1() {
  if (!Door1) return;
  // OnEnable left the door inactive, so it has to be shown before it slides to its local origin.
  Door1->SetActive(true);
  engine::Tween::LocalMove(Door1->transform(), glm::vec3(0), kDoorSeconds).SetEase(engine::Ease::InQuad);
}

void Bridge_Elevator::OpenDoor_2() {
  if (!Door2) return;
  engine::Tween::LocalMove(Door2->transform(), kDoorOpen, kDoorSeconds).SetEase(engine::Ease::InQuad);
}

// The material name is ignored here and the lane id decides, so an empty name does not skip this
// step as it does in the base.
void Bridge_Elevator::SetupColor(const std::string& mat, int id) { ride::ShowLaneVariant(meshColor, id); }

}  // namespace kelvora
