#pragma once
#include "game/animals/Animal.h"

namespace kelvora {

// An animal of the boss kind: a ball never kills it, and knocks the ball's owner down instead.
// It adds only its construction to Animal, which sets `type`: a template names the kind by its
// component, since a template's "type" key names the component and cannot also set the field.
class AnimalBoss : public Animal {
 public:
  AnimalBoss() { type = AnimalType::Boss; }
  static void reflect(engine::Reflector& r) { Animal::reflect(r); }
};

}  // namespace kelvora
