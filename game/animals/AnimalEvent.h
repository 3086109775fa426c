#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/animals/Animal.h"

namespace kelvora {

// Sits on an animal's model node (two levels below its root), beside the animator and the
// "Animal" trigger volume: it relays the clips' events to the animal, and it is how racers and
// balls tell an animal's volume from any other "Animal"-tagged object.
class AnimalEvent : public engine::Component {
 public:
  // The animal this model belongs to: the Animal of the parent's parent, found when enabled.
  engine::Ref<Animal> mng;

  static void reflect(engine::Reflector& r) { r.field("mng", &AnimalEvent::mng); }

  void OnEnable() override;
  // The end of an idle clip.
  void Evt_IdleEnd();
  // The end of the death clip.
  void Evt_DiedEnd();
  bool OnAnimationEvent(const std::string& name) override;
};

}  // namespace kelvora
