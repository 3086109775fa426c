#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// Switches the race's floating stick on only while the player races: from the start of the race
// until the player's race ends (at the finish, or when a bot wins). On the home screen and under
// the end of a level a press on the play area drew the stick under the finger although it
// steered nothing. Sits on the stick's object; the stick's own drag ends when it is switched off.
class RaceStick : public engine::Component {
 public:
  static void reflect(engine::Reflector&) {}

  void Awake() override;
  void Update() override;

  // The player is racing: the stick steers.
  static bool Racing();

 private:
  void Apply();
};

}  // namespace kelvora
