/*
 * Reflects a sphere's radius after the base collider's centre and trigger flag.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

ENGINE_COMPONENT(SphereCollider);

void SphereCollider::reflect(Reflector& r) {
  Collider::reflect(r);
  r.field("radius", &SphereCollider::radius);
}

}  // namespace engine
