#pragma once
// The Bullet world behind PhysicsWorld: records of colliders and bodies, the sync from
// transforms, the step, ray casts and the contact bookkeeping. Private to engine/physics.
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ColliderRecord.h"
#include "engine/physics/detail/ContactTracker.h"

namespace engine {
class World;
}

namespace engine::detail {

// Collision filter groups. Every collider has its own collision object (its proxy) that rays
// and trigger tests use; a body collides through its btRigidBody, whose shape holds the same
// primitive shapes as its solid colliders' proxies.
enum FilterGroup : int {
  kGroupBody = 1 << 0,      // a btRigidBody
  kGroupSolid = 1 << 1,     // a solid collider without a body
  kGroupBodyPart = 1 << 2,  // a solid collider of a body (rays and triggers only)
  kGroupTrigger = 1 << 3,   // a trigger volume
  kGroupRay = 1 << 4,
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);

  // Brings records up to date with components and transforms: membership of bodies, shapes,
  // poses of colliders moved by game code, teleported or kinematic bodies. Without `sizes`,
  // colliders whose transform did not change are skipped (their size fields wait for the step).
  void Sync(bool sizes = true);
  void Step(float dt);
  void Deliver() { _tracker.Deliver(); }
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask);
  // Whether the ray hits anything Raycast would report (the nearest hit is not looked for).
  bool RaycastAny(const Ray& ray, float maxDistance, uint32_t layerMask);

  glm::vec3 gravity() const { return _gravity; }
  void setGravity(const glm::vec3& g) { _gravity = g; }
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool LayersCollide(int layer1, int layer2) const {
    return _allLayersCollide || (_layerMatrix[size_t(layer1 & 31)] >> (layer2 & 31) & 1u);
  }
  PhysicsWorld::Stats stats() const;

  // For the contact tracker.
  ColliderRecord* Resolve(ColliderHandle h) const {
    if (h.serial == 0 || h.slot < 0 || size_t(h.slot) >= _colliders.size()) return nullptr;
    ColliderRecord* r = _colliders[size_t(h.slot)].get();
    return r->serial == h.serial ? r : nullptr;
  }
  static ColliderRecord* ColliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<ColliderRecord*>(o->getUserPointer()) : nullptr;
  }
  static BodyRecord* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr;
  }
  static int LayerOf(const btCollisionObject* o);

 private:
  class Dispatcher;
  class PairFilter;
  class RayCallback;

  // Checks a ray's validity and syncs what moved; false when the ray hits nothing by its values.
  bool PrepareRay(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& distance);
  // Whether the ray hits this one collider exactly as a full cast would test it.
  bool RayHitsCandidate(const ColliderRecord& r, const btVector3& from, const btVector3& to, uint32_t layerMask);
  void SyncCollider(ColliderRecord& c);
  // Forgets the list of moved transforms: everything on it is in sync.
  void ClearMoved();
  // Rebuilds the body's shape from its colliders; true when the body must re-enter the world.
  bool RebuildShape(BodyRecord& b);
  void SyncBody(BodyRecord& b);
  void PlaceParts(BodyRecord& b, const btTransform& objectPose);
  void ApplyMotion(BodyRecord& b, float dt);
  void WriteBack(BodyRecord& b);
  BodyRecord* FindOwner(const Collider* collider) const;
  // Whether centre, trigger flag or size fields differ from the values last read (reads only).
  bool FieldsDiffer(const ColliderRecord& c) const;
  static const Collider* ColliderIn(const Component& component);  // nullptr unless a collider
  // The record of a collider component, or nullptr.
  ColliderRecord* RecordOf(const Collider* col) const;
  // Whether the size fields differ from the values last read (which it then keeps).
  bool SizeFieldsChanged(ColliderRecord& c);
  // Reads the collider's size fields; rebuilds its shape and returns true when they changed.
  bool ReadShape(ColliderRecord& c, const glm::vec3& scale);
  void SetRole(ColliderRecord& c, ColliderRole role);
  void Park(ColliderRecord& c);
  void Wake(BodyRecord& b);
  void SetRest(BodyRecord& b, bool asleep, bool drowsy);
  // Wakes the sleeping bodies whose boxes touch the given box: what they rest on moved or went.
  void WakeSleepersIn(const btVector3& lo, const btVector3& hi);
  void WakeSleepersOn(const btCollisionObject& o);
  void RefilterPairs();

  glm::vec3 _gravity{0, -9.81f, 0};
  bool _allLayersCollide = true;
  std::array<uint32_t, 32> _layerMatrix;

  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<Dispatcher> _dispatcher;
  std::unique_ptr<btDbvtBroadphase> _broadphase;
  std::unique_ptr<PairFilter> _pairFilter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;

  std::vector<std::unique_ptr<ColliderRecord>> _colliders;
  std::vector<int> _freeColliders;
  std::vector<std::unique_ptr<BodyRecord>> _bodies;
  std::vector<int> _freeBodies;
  std::vector<ColliderRecord*> _scratchSolids;
  std::vector<ColliderRecord*> _scratchParts;
  std::vector<BodyRecord*> _scratchMovedBodies;  // bodies a ray sync found moved
  World* _sceneWorld = nullptr;                  // whose moved transforms the ray sync reads
  // The collider the last any-hit ray hit: a ground probe meets the same floor ray after ray,
  // so it is tried before the broadphase is asked.
  ColliderHandle _lastAnyHit;
  uint32_t _nextSerial = 1;
  bool _structureDirty = false;
  int _colliderCount = 0;
  int _bodyCount = 0;
  int _drowsyCount = 0;  // bodies asleep or about to be: whom moving ground must wake

  ContactTracker _tracker;
  friend class ContactTracker;
};

}  // namespace engine::detail
