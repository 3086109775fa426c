#pragma once
// The physics world's side of one Collider: its Bullet shape and collision object, and what was
// last read from the component and its transform. Records are pooled; a free record's collision
// object stays in the Bullet world, filtered out of everything, so that colliders coming and
// going (coins, pieces of track) do not allocate. Private to engine/physics.
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/ShapeSlot.h"

namespace engine::detail {

struct BodyRecord;

// What a collision object stands for; Bullet's user index holds it.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// How a collider's collision object takes part in the Bullet world.
enum class ColliderRole : uint8_t {
  Parked,    // free record or collider not yet placed: in no pair, hit by no ray
  Solid,     // a collider without a body: collides with bodies, hit by rays
  BodyPart,  // a solid collider of a body: the body collides, this copy serves rays and triggers
  Trigger,   // a trigger volume, with or without a body
};

// A collider as events refer to it: a slot and the serial it had, so a handle to a collider
// that left the world stops resolving.
struct ColliderHandle {
  int slot = -1;
  uint32_t serial = 0;
};

struct ColliderRecord {
  // Identity: serial 0 marks a free record.
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, cached: it never changes
  uint32_t serial = 0;
  int slot = -1;
  BodyRecord* owner = nullptr;
  ColliderRole role = ColliderRole::Parked;

  // Last values read from the component and its transform.
  bool synced = false;                      // placed once since it entered the world
  bool moved = false;                       // pose or size changed since the last trigger pass (not the first placing)
  bool poseMoved = false;                   // its transform is on the world's list of moved transforms
  ColliderShape kind = ColliderShape::Box;  // the component's shape(), which never changes
  uint32_t version = 0;
  bool isTrigger = false;
  glm::vec3 center{0};
  glm::vec3 size{0};
  float radius = 0;
  float height = 0;
  int direction = 1;
  btVector3 dims{0, 0, 0};  // box half extents; sphere (r, 0, 0); capsule (r, straight part, 0)
  int axis = 1;
  bool warned = false;  // bad field values reported once

  // Pose relative to the owner's object (in its unscaled frame) while owned.
  btTransform rel = btTransform::getIdentity();

  ShapeSlot shape;
  btCollisionObject object;

  ColliderHandle handle() const { return {slot, serial}; }
  bool isSolid() const { return role == ColliderRole::Solid || role == ColliderRole::BodyPart; }
};

}  // namespace engine::detail
