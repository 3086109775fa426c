/*
 * Keeps a collider in the current physics world while it is enabled, and finds the body it belongs
 * to by climbing the transform hierarchy.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_COMPONENT(Collider);

void Collider::reflect(Reflector& r) {
  r.field("center", &Collider::center);
  r.field("isTrigger", &Collider::isTrigger);
}

Collider::~Collider() {
  // The slot is -1 outside the world, so a collider already removed by OnDisable skips a second
  // removal.
  if (_physicsSlot >= 0)
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Remove(this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Remove(this);
}

// The climb starts at the collider's own object. A disabled body does not end it: an enabled one
// further up still counts.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>())
      if (body->isActiveAndEnabled()) return body;
  return nullptr;
}

}  // namespace engine
