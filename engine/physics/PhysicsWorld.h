#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/EngineModule.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;
namespace detail {
class PhysicsScene;
}

// The physics module of a Runtime: rigid bodies, colliders, trigger volumes and ray casts over
// Bullet. At FramePhase::PhysicsStep it steps the simulation exactly once by the fixed step
// (no sub-steps) and records which pairs began or stopped touching; at
// FramePhase::DeliverContacts it sends OnTriggerEnter/Exit and OnCollisionEnter/Exit, exits
// before enters, in a stable order. Each event goes to every component of the collider's object
// (disabled ones too, so a handler can enable a behaviour in response) and, when the collider
// belongs to a body on an ancestor, to the components of the body's object as well. Game code
// reaches the module through the Physics facade.
class PhysicsWorld final : public EngineModule {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of the current runtime, or nullptr.
  static PhysicsWorld* Current();

  void OnPhase(FramePhase phase, Runtime& runtime) override;

  // One simulation step of `dt` seconds followed by the contact bookkeeping; then the
  // callbacks of that step. The runtime calls these; benchmarks may call them directly.
  void Step(float dt);
  void DeliverContacts();

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask);
  // Whether the ray hits what Raycast would report, without finding the nearest hit.
  bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask);
  void SyncTransforms();

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  // Counts for tests, benchmarks and the developer panel.
  struct Stats {
    int colliders = 0;  // in the world
    int bodies = 0;
    int sleepingBodies = 0;
    int touchingTriggerPairs = 0;
    int touchingContactPairs = 0;
    int pairTestsLastStep = 0;  // exact trigger overlap tests run in the last step
  };
  Stats stats() const;

  // Components register themselves while active and enabled.
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);

 private:
  std::unique_ptr<detail::PhysicsScene> _scene;
  PhysicsWorld* _previous = nullptr;
  bool _adoptedExisting = false;
};

}  // namespace engine
