#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/racers/ListName.h"

namespace kelvora {

// The bot-name registry, authored as the root component of a registry template
// (assets/templates/registries/HumanName.json) that the level controller names in humanName.
class HumanName : public engine::Component {
 public:
  ListName info;

  static void reflect(engine::Reflector& r) { r.field("info", &HumanName::info); }
};

}  // namespace kelvora
