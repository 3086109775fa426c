#pragma once
#include "game/animals/Animal.h"

namespace kelvora {

// An animal of the small creep kind: a ball kills it while it is killable.
// It adds only its construction to Animal, which sets `type`: a template names the kind by its
// component, since a template's "type" key names the component and cannot also set the field.
class AnimalCreep : public Animal {
 public:
  AnimalCreep() { type = AnimalType::Crep; }
  static void reflect(engine::Reflector& r) { Animal::reflect(r); }
};

}  // namespace kelvora
