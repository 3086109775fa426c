#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Template.h"

#include "game/animals/AnimalName.h"
#include "game/animals/AnimalType.h"

namespace kelvora {

// One row of the animal registry: the kind, what it leaves when it dies, how fast it walks and
// the template it is made from.
struct AnimalInfo {
  AnimalName name = AnimalName::None;
  // Decides the coins left at death (boss 5 to 9, normal 3 to 5, any other 1 to 2).
  AnimalType type = AnimalType::Normal;
  float speed = 2;  // walking speed, metres per second; must be > 0
  engine::TemplateRef obj;

  static void reflect(engine::Reflector& r) {
    r.field("name", &AnimalInfo::name)
        .field("type", &AnimalInfo::type)
        .field("speed", &AnimalInfo::speed)
        .field("obj", &AnimalInfo::obj);
  }
};

}  // namespace kelvora
