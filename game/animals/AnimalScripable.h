#pragma once
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/animals/AnimalInfo.h"

namespace kelvora {

// The animal registry, authored as the root component of a registry template
// (assets/templates/registries/AnimalRegister.json) and read straight from it.
class AnimalScripable : public engine::Component {
 public:
  std::vector<AnimalInfo> listAnimalRegister;

  static void reflect(engine::Reflector& r) { r.field("listAnimalRegister", &AnimalScripable::listAnimalRegister); }
};

}  // namespace kelvora
