/*
 * Reflects a capsule's radius, height and axis index after the base collider's fields, so the
 * shared ones come first.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ENGINE_COMPONENT(CapsuleCollider);

void CapsuleCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.field("radius", &CapsuleCollider::radius);
  r.field("height", &CapsuleCollider::height);
  r.field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
