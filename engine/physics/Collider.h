#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
namespace detail {
class PhysicsScene;
}

// The shape a collider stands for; the physics world reads the matching subclass's fields.
enum class ColliderShape { Box, Sphere, Capsule };

// Base of the physics shapes (BoxCollider, SphereCollider, CapsuleCollider).
//
// A collider follows its object's world transform, scale included, at every physics step. It
// belongs to the nearest enabled Rigidbody on its object or an ancestor (that body's compound
// shape); without one it is a fixed obstacle or volume that game code may still move through
// its transform. Trigger colliders never push or stop anything and rays pass through them; they
// report OnTriggerEnter/Exit for every pair with at least one trigger in which one of the two
// has a body or moved. Colliders on one object, on one body, or on an object and one of its
// descendants never report each other.
//
// Disabling the collider, deactivating its object or destroying it takes it out of the world
// silently: no exit is sent for the pairs it was in.
class Collider : public Component {
 public:
  Collider() { _isCollider = true; }
  ~Collider() override;

  // Centre of the shape in the object's local space, in metres before the object's scale.
  glm::vec3 center{0};
  // A volume that reports enter and exit instead of colliding.
  bool isTrigger = false;

  virtual ColliderShape shape() const = 0;

  // The body this collider is part of: the nearest enabled Rigidbody on this object or an
  // ancestor, or nullptr.
  Rigidbody* attachedRigidbody() const;

  static void reflect(Reflector& r);

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class detail::PhysicsScene;
  int _physicsSlot = -1;  // record in the physics world while this collider is in it
};

}  // namespace engine
