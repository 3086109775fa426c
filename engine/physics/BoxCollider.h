#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `size` is the full edge length on each local axis (metres, before scale).
class BoxCollider final : public Collider {
 public:
  glm::vec3 size{1};

  ColliderShape shape() const override { return ColliderShape::Box; }
  static void reflect(Reflector& r);
};

}  // namespace engine
