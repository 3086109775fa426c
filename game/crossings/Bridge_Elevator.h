#pragma once
#include <array>
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"

#include "game/crossings/Bridge.h"

namespace kelvora {

class CharacterBase;

// The elevator: a ridden crossing. The racer that touches its volume (tagged "Elevator") walks
// into the cabin (0.5 s), the entry door closes behind it, the cabin travels to its end point
// (3 s) and the racer walks out onto the far side (1 s): 4.5 s in all, during which the racer is
// not steered, and cannot be hit from the moment the cabin sets off until it is released.
// Afterwards the cabin stays at the end, the doors as they were left and the entry floor hidden:
// each lane's elevator serves its one racer.
class Bridge_Elevator : public Bridge {
 public:
  static constexpr float kWalkInSeconds = 0.5f;
  static constexpr float kRideSeconds = 3;
  static constexpr float kWalkOutSeconds = 1;
  static constexpr float kDoorSeconds = 0.3f;
  // How far the racer walks into the cabin and out of it, along +z.
  static constexpr float kWalkInDistance = 1;
  static constexpr float kWalkOutDistance = 2.5f;

  // The cabin (the racer rides as its child) and the point it travels to.
  engine::Ref<engine::GameObject> transBox;
  engine::Ref<engine::GameObject> transEnd;
  // The entry door: hidden until it closes behind the racer, sliding to local (0, 0, 0).
  engine::Ref<engine::GameObject> Door1;
  // The exit door: opens by sliding to local (0, -2, 0).
  engine::Ref<engine::GameObject> Door2;
  // The entry floor; on a bot's lane it is moved out of the player's ground probe.
  engine::Ref<engine::GameObject> objFloor;

  static void reflect(engine::Reflector& r);

  // Hides the entry door (the base's deck layer switch does not apply).
  void OnEnable() override;
  // A bot's lane (idCharacter above 0): the entry floor goes to layer "Default".
  void Start() override;
  // The player's own trigger handler leaves ridden crossings to them: the player boards here.
  void OnTriggerEnter(engine::Collider* other) override;

  // Runs the ride.
  void OnStart(CharacterBase* character);
  void CloseDoor_1();
  void OpenDoor_2();
  // Shows only meshColor[id], the lane's coloured variant; `mat` is not used.
  void SetupColor(const std::string& mat, int id) override;

 private:
  // A ride under way: its racer, and the parent it walks back out to.
  struct RideSeat {
    engine::Ref<CharacterBase> rider;
    engine::Ref<engine::Transform> home;
    bool taken = false;
  };
  RideSeat* FreeSeat();
  void Ride(RideSeat* seat);
  void Ride(CharacterBase* character, engine::Transform* home);
  void WalkOut(CharacterBase* character, engine::Transform* home);
  void Release(CharacterBase* character);

  std::array<RideSeat, 4> _seats;
};

}  // namespace kelvora
