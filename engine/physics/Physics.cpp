/*
 * Forwards each static call to whichever world PhysicsWorld::Current() returns at that moment, and
 * holds no state of its own. With no current world, queries return a default and the other calls
 * do nothing, so callers need no check first.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
  return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask) {
  // Without a hit to fill, any hit answers: the nearest one is not looked for.
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(Ray{origin, direction}, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world the && stops early and `hit` stays untouched, so read it only after a true
  // result.
  return world && world->Raycast(ray, hit, maxDistance, layerMask);
}

glm::vec3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // A value passed to setGravity while no world exists is not remembered, so this default is still
  // what comes back.
  return world ? world->gravity() : glm::vec3(0, -9.81f, 0);
}

void Physics::setGravity(const glm::vec3& gravity) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->setGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace engine
