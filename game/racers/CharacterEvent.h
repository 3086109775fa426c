#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace kelvora {

class CharacterBase;

// Sits on every skin model and receives its animation events for the racer wearing it; also
// holds the model's head anchor (the emotes follow it) and the two booster flames.
class CharacterEvent : public engine::Component {
 public:
  // The racer wearing this model; set when the skin is put on.
  engine::Ref<CharacterBase> main;
  engine::Ref<engine::Transform> transHead;
  // The booster flames, shown and hidden together.
  engine::Ref<engine::GameObject> OLeft;
  engine::Ref<engine::GameObject> ORight;

  static void reflect(engine::Reflector& r);

  // The kick clip's event: the racer kicks the ball.
  void Event_Kick();
  // Clears the racer's "stage" parameter to -1.
  void None();
  void SetBooster(bool b);

  // Clip events by name: "Event_Kick", "None".
  bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace kelvora
