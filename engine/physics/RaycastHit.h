#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace engine {

// The nearest surface a ray met.
struct RaycastHit {
  glm::vec3 point{0};   // world position on the surface
  glm::vec3 normal{0};  // unit surface normal at the point, facing the ray's origin side
  float distance = 0;   // metres from the ray's origin
  Ref<Collider> collider;
  Ref<Transform> transform;  // the hit collider's transform
  Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
};

}  // namespace engine
