#pragma once
#include "game/animals/Animal.h"

namespace kelvora {

// An animal of the ordinary kind: a ball kills it while it is killable.
// It adds only its construction to Animal, which sets `type`: a template names the kind by its
// component, since a template's "type" key names the component and cannot also set the field.
class AnimalNormal : public Animal {
 public:
  AnimalNormal() { type = AnimalType::Normal; }
  static void reflect(engine::Reflector& r) { Animal::reflect(r); }
};

}  // namespace kelvora
