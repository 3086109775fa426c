#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along local axis `direction` (0 = x, 1 = y, 2 = z). `height` is the full length,
// caps included, so a height below twice the radius makes a sphere. The scale along the axis
// stretches the height; the larger of the two other scale components stretches the radius.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderShape shape() const override { return ColliderShape::Capsule; }
  static void reflect(Reflector& r);
};

}  // namespace engine
