/*
 * Reflects a box's size after the fields it shares with other colliders.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

ENGINE_COMPONENT(BoxCollider);

void BoxCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.field("size", &BoxCollider::size);
}

}  // namespace engine
