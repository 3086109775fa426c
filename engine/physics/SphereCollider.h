#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` metres before scale; a non-uniform scale uses its largest component.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape shape() const override { return ColliderShape::Sphere; }
  static void reflect(Reflector& r);
};

}  // namespace engine
