/*
 * Drives a PhysicsScene from the runtime's frame phases and forwards the other calls to it. The
 * first phase of any kind takes in components that are already active; after that, PhysicsStep
 * simulates and queues events, and DeliverContacts sends them. A file-level pointer names the
 * current world, and each world remembers the one it replaced.
 */
#include "engine/physics/PhysicsWorld.h"

#include <vector>

#include "engine/core/Assert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_MODULE(PhysicsWorld, 10);

namespace {
PhysicsWorld* current = nullptr;
}

PhysicsWorld::PhysicsWorld(Runtime&) : _scene(std::make_unique<detail::PhysicsScene>()), _previous(current) {
  current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // The scene is torn down before `current` changes, so code that runs during the teardown still
  // gets the same answer from Current().
  _scene.reset();
  // If world B was created after A, destroying B makes A current again. A world that is no longer
  // current leaves the pointer alone.
  if (current == this) current = _previous;
}

PhysicsWorld* PhysicsWorld::Current() { return current; }

void PhysicsWorld::OnPhase(FramePhase phase, Runtime& runtime) {
  if (!_adoptedExisting) {
    // Objects that became active before this module existed are taken in once.
    _adoptedExisting = true;
    std::vector<Rigidbody*> bodies;
    runtime.world().FindObjectsOfType(bodies);
    // Inactive or disabled components are skipped, because they register themselves when they
    // become active and enabled.
    for (Rigidbody* b : bodies)
      if (b->isActiveAndEnabled()) Add(b);
    std::vector<Collider*> colliders;
    runtime.world().FindObjectsOfType(colliders);
    for (Collider* c : colliders)
      if (c->isActiveAndEnabled()) Add(c);
  }
  if (phase == FramePhase::PhysicsStep)
    Step(runtime.time().fixedDeltaTime);
  else if (phase == FramePhase::DeliverContacts)
    DeliverContacts();
}

void PhysicsWorld::Step(float dt) {
  // A zero or negative step skips the contact bookkeeping too, so it queues no events.
  if (dt > 0) _scene->Step(dt);
}

void PhysicsWorld::DeliverContacts() { _scene->Deliver(); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  return _scene->Raycast(ray, hit, maxDistance, layerMask);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) {
  return _scene->RaycastAny(ray, maxDistance, layerMask);
}

void PhysicsWorld::SyncTransforms() { _scene->Sync(); }

glm::vec3 PhysicsWorld::gravity() const { return _scene->gravity(); }
void PhysicsWorld::setGravity(const glm::vec3& gravity) { _scene->setGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  ENGINE_ASSERT_OR_RETURN(layer1 >= 0 && layer1 <= 31 && layer2 >= 0 && layer2 <= 31, "layers are 0 to 31");
  _scene->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  // Out-of-range layers count as not ignored, without the assertion that the setter raises.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  // The scene answers the opposite question, whether the layers collide, hence the negation.
  return !_scene->LayersCollide(layer1, layer2);
}

PhysicsWorld::Stats PhysicsWorld::stats() const { return _scene->stats(); }

void PhysicsWorld::Add(Collider* collider) { _scene->Add(collider); }
void PhysicsWorld::Remove(Collider* collider) { _scene->Remove(collider); }
void PhysicsWorld::Add(Rigidbody* body) { _scene->Add(body); }
void PhysicsWorld::Remove(Rigidbody* body) { _scene->Remove(body); }

}  // namespace engine
