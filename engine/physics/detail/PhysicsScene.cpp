// The physics scene's construction, the registration of colliders and bodies, and its counts.
#include "engine/physics/detail/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Dispatcher.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/PhysicsSceneCommon.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {
namespace {

constexpr int kPooledPairs = 256;

}  // namespace

// Bullet's world, but for one thing: it damps and predicts the motion of every dynamic body at
// the start of a step, asleep or not. A body that slept through the whole last step has no
// velocity and the pose it had when it was last predicted, so the prediction would write what
// it already holds; it is skipped (most coins on a deck lie asleep for most of a race).
class SettledSkippingWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); i++) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || Settled(*body)) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

 private:
  static bool Settled(const btRigidBody& body) {
    if (body.getActivationState() != ISLAND_SLEEPING) return false;
    const BodyRecord* b = PhysicsScene::BodyOf(&body);
    const btVector3 zero(0, 0, 0);
    return b && b->restedThrough && body.getLinearVelocity() == zero && body.getAngularVelocity() == zero;
  }
};

int PhysicsScene::LayerOf(const btCollisionObject* o) {
  if (const ColliderRecord* c = ColliderOf(o)) return c->collider ? c->collider->gameObject()->layer() : 0;
  if (const BodyRecord* b = BodyOf(o)) return b->object ? b->object->layer() : 0;
  return 0;
}

PhysicsScene::PhysicsScene() : _tracker(*this) {
  _layerMatrix.fill(0xffffffffu);
  // Bullet's pools of contact manifolds and pair algorithms are filled in at creation, so their
  // size is memory the process holds from the start: 4,096 of each by default (4.4 MiB). A race
  // peaks at about 25 pairs of a body and something its box overlaps (racers, coins, the animal
  // on the decks); past the pool Bullet takes more from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
  _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  _dispatcher = std::make_unique<Dispatcher>(_config.get(), *this);
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _pairFilter = std::make_unique<PairFilter>(*this);
  _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_pairFilter.get());
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<SettledSkippingWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
  _world->setGravity(ToBt(_gravity));
  // Collider proxies sleep and are updated by us when they move; only bodies need Bullet's
  // own update every step.
  _world->setForceUpdateAllAabbs(false);
  _broadphase->setVelocityPrediction(btScalar(1));
  _colliders.reserve(256);
  _freeColliders.reserve(256);
  _bodies.reserve(32);
  _freeBodies.reserve(32);
  _scratchSolids.reserve(16);
  _scratchParts.reserve(16);
  _scratchMovedBodies.reserve(32);
}

PhysicsScene::~PhysicsScene() {
  for (auto& b : _bodies)
    if (b->inWorld) _world->removeRigidBody(b->rb);
  for (auto& c : _colliders) _world->removeCollisionObject(&c->object);
  _world.reset();
  _solver.reset();
  _broadphase.reset();
  _pairFilter.reset();
  _dispatcher.reset();
  _config.reset();
  for (auto& c : _colliders)
    if (c->collider) {
      c->collider->_physicsSlot = -1;
      if (c->transform->_watchers) --c->transform->_watchers;
    }
  for (auto& b : _bodies)
    if (b->body) {
      b->body->_physicsSlot = -1;
      if (b->object->_physicsBodies) --b->object->_physicsBodies;
    }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsScene::Add(Collider* collider) {
  if (collider->_physicsSlot >= 0) return;
  int slot;
  if (!_freeColliders.empty()) {
    slot = _freeColliders.back();
    _freeColliders.pop_back();
  } else {
    slot = int(_colliders.size());
    auto record = std::make_unique<ColliderRecord>();
    record->slot = slot;
    ColliderRecord& r = *record;
    _colliders.push_back(std::move(record));
    // A new record enters the Bullet world once, parked, and stays there for good.
    r.shape.MakeSphere(kMinExtent);
    r.object.setCollisionShape(r.shape.get());
    r.object.setUserIndex(kColliderObject);
    r.object.setUserPointer(&r);
    r.object.setWorldTransform(btTransform(btQuaternion::getIdentity(), kParkingPlace));
    _world->addCollisionObject(&r.object, 0, 0);
    r.object.forceActivationState(ISLAND_SLEEPING);
  }
  ColliderRecord& r = *_colliders[size_t(slot)];
  r.collider = collider;
  r.kind = collider->shape();
  r.poseMoved = false;
  r.transform = collider->transform();
  ++r.transform->_watchers;
  _sceneWorld = &collider->gameObject()->world();
  r.serial = _nextSerial++;
  r.owner = nullptr;
  r.synced = false;
  r.moved = false;
  r.warned = false;
  collider->_physicsSlot = slot;
  _structureDirty = true;
  ++_colliderCount;
}

void PhysicsScene::Remove(Collider* collider) {
  const int slot = collider->_physicsSlot;
  if (slot < 0 || size_t(slot) >= _colliders.size()) return;
  ColliderRecord& r = *_colliders[size_t(slot)];
  if (r.collider != collider) return;
  if (r.owner) r.owner->shapeDirty = true;
  Park(r);
  if (r.transform->_watchers) --r.transform->_watchers;
  r.collider = nullptr;
  r.transform = nullptr;
  r.serial = 0;
  r.owner = nullptr;
  r.synced = false;
  r.moved = false;
  collider->_physicsSlot = -1;
  _freeColliders.push_back(slot);
  --_colliderCount;
}

void PhysicsScene::Add(Rigidbody* body) {
  if (body->_physicsSlot >= 0) return;
  int slot;
  if (!_freeBodies.empty()) {
    slot = _freeBodies.back();
    _freeBodies.pop_back();
  } else {
    slot = int(_bodies.size());
    _bodies.push_back(std::make_unique<BodyRecord>());
    _bodies.back()->slot = slot;
  }
  BodyRecord& b = *_bodies[size_t(slot)];
  for (const auto& other : _bodies)
    if (other->serial && other->object == body->gameObject())
      Log::Warning("Rigidbody on '" + body->gameObject()->name() +
                   "': the object already has a Rigidbody; the first one owns its colliders");
  b.body = body;
  b.object = body->gameObject();
  ++b.object->_physicsBodies;
  b.serial = _nextSerial++;
  b.inWorld = false;
  b.placed = false;
  b.shapeDirty = true;
  b.poseDirty = false;
  b.partsDirty = true;
  b.massDirty = true;
  b.velocityDirty = true;
  b.asleep = b.drowsy = b.restedThrough = false;
  body->_sleeping = body->_wakeRequested = false;
  b.kinematic = body->isKinematic;
  b.mass = 1;
  b.drag = -1;
  b.angularDrag = -1;
  b.dampingStep = 0;
  b.constraintsApplied = false;
  b.warnedMass = false;
  b.warnedVelocity = false;
  b.solids.clear();
  b.parts.clear();
  b.offset.setIdentity();
  b.shape = &b.empty;
  b.filterMask = 0;
  b.MakeBody(1, b.shape);
  b.rb->setUserIndex(kBodyObject);
  b.rb->setUserPointer(&b);
  // Gravity is set per body before each step (useGravity); the world's must not override it.
  b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->_physicsSlot = slot;
  _structureDirty = true;
  ++_bodyCount;
}

void PhysicsScene::Remove(Rigidbody* body) {
  const int slot = body->_physicsSlot;
  if (slot < 0 || size_t(slot) >= _bodies.size()) return;
  BodyRecord& b = *_bodies[size_t(slot)];
  if (b.body != body) return;
  // Its colliders become colliders without a body (or join a body further up) at the next sync.
  for (ColliderRecord* c : b.parts)
    if (c->owner == &b) c->owner = nullptr;
  for (auto& c : _colliders)
    if (c->owner == &b) c->owner = nullptr;
  SetRest(b, false, false);
  b.restedThrough = false;
  if (b.inWorld) {
    WakeSleepersOn(*b.rb);
    _world->removeRigidBody(b.rb);
  }
  b.inWorld = false;
  b.DestroyBody();
  b.solids.clear();
  b.parts.clear();
  if (b.object->_physicsBodies) --b.object->_physicsBodies;
  b.body = nullptr;
  b.object = nullptr;
  b.serial = 0;
  body->_physicsSlot = -1;
  _freeBodies.push_back(slot);
  _structureDirty = true;
  --_bodyCount;
}
PhysicsWorld::Stats PhysicsScene::stats() const {
  PhysicsWorld::Stats s;
  s.colliders = _colliderCount;
  s.bodies = _bodyCount;
  for (const auto& b : _bodies)
    if (b->serial && b->asleep) ++s.sleepingBodies;
  s.touchingTriggerPairs = _tracker.touchingTriggerPairs();
  s.touchingContactPairs = _tracker.touchingContactPairs();
  s.pairTestsLastStep = _tracker.pairTestsLastStep();
  return s;
}

}  // namespace engine::detail
