#pragma once
#include "engine/reflect/Reflect.h"
#include "game/animals/AnimalName.h"

namespace kelvora {

// One row of the animal registry.
struct AnimalInfo {
  AnimalName name = AnimalName::None;

  static void reflect(engine::Reflector& r) { r.field("name", &AnimalInfo::name); }
};

}  // namespace kelvora
