#include "engine/physics/detail/PhysicsScene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldFrame.h"

namespace engine::detail {
namespace {

// Who pairs with whom in the broadphase (checked both ways). Bodies collide with bodies and
// with solid colliders; triggers meet every collider proxy, never the btRigidBody itself (its
// solid colliders' proxies stand for it); rays see the solid proxies only.
constexpr int kBodyMask = kGroupBody | kGroupSolid;
constexpr int kSolidMask = kGroupBody | kGroupTrigger | kGroupRay;
constexpr int kBodyPartMask = kGroupTrigger | kGroupRay;
constexpr int kTriggerMask = kGroupSolid | kGroupBodyPart | kGroupTrigger;
constexpr int kRayMask = kGroupSolid | kGroupBodyPart;

constexpr int kPooledPairs = 256;

// An "infinite" ray stops here: far beyond any level, near enough for float precision.
constexpr float kMaxRayLength = 100000;
// Smallest half extent or radius a shape is built with, so a collider scaled to zero (a coin
// popping in) stays a valid shape.
constexpr btScalar kMinExtent = btScalar(1e-4);
// A dynamic body slower than this (m/s, rad/s) for Bullet's deactivation time (2 s) sleeps:
// below Bullet's own 0.8 and 1.0, so that a slow slide goes on, above the slow roll a coin
// keeps for a minute after a racer nudged it.
constexpr btScalar kSleepLinear = btScalar(0.2);
constexpr btScalar kSleepAngular = btScalar(0.5);
// Rest time after which a body counts as about to sleep (Bullet puts it to sleep after 2 s).
constexpr btScalar kDrowsySeconds = btScalar(1);
// Boxes this close count as touching when deciding whom to wake.
constexpr btScalar kWakeMargin = btScalar(0.05);
// A remembered collider answers an any-hit ray without the broadphase only when the ray crosses
// its broadphase box by at least this much on every side (metres), far beyond the rounding of
// the ray's direction, so the broadphase would have offered it too.
constexpr btScalar kRayBoxSlack = btScalar(1e-3);
// Where free records wait, out of the way of every query.
const btVector3 kParkingPlace(0, -1.0e6f, 0);

std::string Describe(const Collider& c, const char* type) {
  return std::string(type) + " on '" + c.gameObject()->name() + "'";
}

std::string Vec(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Product of local scales up to the root: the scale of a body's frame, computed the same way
// whatever the body's rotation, so a body's shape does not change by rounding as it turns.
glm::vec3 ChainScale(const Transform* t) {
  glm::vec3 s(1);
  for (; t; t = t->parent()) s *= t->localScale();
  return s;
}

// Whether a world point lies strictly inside a collider's shape (rays starting inside a collider
// do not hit it).
bool Contains(const ColliderRecord& r, const btVector3& worldPoint) {
  const btVector3 p = r.object.getWorldTransform().invXform(worldPoint);
  const btCollisionShape* s = r.shape.get();
  if (!s) return false;
  switch (s->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
      return std::abs(p.x()) < h.x() && std::abs(p.y()) < h.y() && std::abs(p.z()) < h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape*>(s)->getRadius();
      return p.length2() < radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(s);
      const int up = c->getUpAxis();
      btVector3 q = p;
      q[up] -= btClamped(p[up], -c->getHalfHeight(), c->getHalfHeight());
      return q.length2() < c->getRadius() * c->getRadius();
    }
    default:
      return false;
  }
}

// Whether a ray from `from` to `to` surely hits the box as Bullet's cast sees it: a core of
// half extents `h` minus `margin`, rounded by the margin (its outer faces are the box's). The
// origin lies over one face, clear of the box, and the segment crosses that face over the core's
// face, well inside its edges and the segment's ends: Bullet's cast then meets the face in one
// advance along the ray. Anything nearer an edge or a corner is left to it.
bool SurelyHitsBox(const btVector3& h, btScalar margin, const btTransform& pose, const btVector3& from,
                   const btVector3& to) {
  constexpr btScalar eps = btScalar(1e-3);
  const btVector3 o = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - o;
  const btScalar inset = margin + eps;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    const btScalar a = std::abs(o[i]);
    if (a > h[i] + eps) {
      if (axis >= 0) return false;
      axis = i;
    } else if (!(a < h[i] - inset)) {
      return false;
    }
  }
  if (axis < 0) return false;
  const btScalar side = o[axis] > 0 ? 1 : -1;
  const btScalar length = d.length();
  if (!(d[axis] * side < -0.1f * length)) return false;  // heading for the face, not grazing it
  const btScalar t = (side * h[axis] - o[axis]) / d[axis];
  if (!(t > 0 && t < 1 - eps / length)) return false;
  const btVector3 p = o + d * t;
  for (int j = 0; j < 3; ++j)
    if (j != axis && !(std::abs(p[j]) < h[j] - inset)) return false;
  return true;
}

// Bullet's damping law is v *= (1 - d)^dt; this gives the d that matches v *= 1 / (1 + drag·dt)
// for one step of dt, the law the Rigidbody fields document.
btScalar BulletDamping(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  // powf, not the double pow: the C libraries agree on powf's bits and not on pow's.
  const float perStep = float(1.0 / (1.0 + double(drag) * dt));
  return btScalar(std::clamp(1.0f - std::pow(perStep, float(1.0 / dt)), 0.0f, 1.0f));
}

}  // namespace

// Only pairs that include a body reach Bullet's narrow phase: collider proxies of bodies and
// trigger volumes are paired for our own exact tests and for rays, never for contacts.
class PhysicsScene::Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const PhysicsScene& scene)
      : btCollisionDispatcher(config), _scene(scene) {
    setNearCallback(&NearCallback);
  }

  // Every pair the broadphase holds comes here at every step; most are a trigger or a body's
  // collider proxy, which needsCollision turns down by their groups. The groups are on the
  // pair's proxies, so those are turned down here before either collision object is visited.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const int ga = pair.m_pProxy0->m_collisionFilterGroup;
    const int gb = pair.m_pProxy1->m_collisionFilterGroup;
    if (!((ga | gb) & kGroupBody) || ((ga | gb) & (kGroupBodyPart | kGroupTrigger | kGroupRay))) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  }

  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const int ga = a->getBroadphaseHandle()->m_collisionFilterGroup;
    const int gb = b->getBroadphaseHandle()->m_collisionFilterGroup;
    if (!((ga | gb) & kGroupBody)) return false;
    if ((ga | gb) & (kGroupBodyPart | kGroupTrigger | kGroupRay)) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    // Bullet's own test (one of the two awake, each willing to collide with the other) before
    // the layers, which take a walk to both objects: every pair is asked at every step.
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    return _scene._allLayersCollide || _scene.LayersCollide(LayerOf(a), LayerOf(b));
  }

 private:
  const PhysicsScene& _scene;
};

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

// Group and mask both ways, then the layer collision matrix.
class PhysicsScene::PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsScene& scene) : _scene(scene) {}

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    if (_scene._allLayersCollide) return true;
    return _scene.LayersCollide(LayerOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                                LayerOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
  }

 private:
  const PhysicsScene& _scene;
};

// The nearest solid collider on the ray whose layer is in the mask and which does not contain
// the origin. Bullet's GJK ray cast is exact on boxes (the default sub-simplex cast is off by
// a fifth of a millimetre).
// With `any`, candidates after the first hit are skipped: whether something is hit does not
// depend on the order in which candidates come.
class PhysicsScene::RayCallback final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask, bool any = false)
      : ClosestRayResultCallback(from, to), _layerMask(layerMask), _any(any) {
    m_collisionFilterGroup = kGroupRay;
    m_collisionFilterMask = kRayMask;
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (_any && hasHit()) return false;
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const ColliderRecord* r = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
    if (!r || !r->collider) return false;
    const int layer = r->collider->gameObject()->layer();
    if (!((_layerMask >> (layer & 31)) & 1u)) return false;
    return !Contains(*r, m_rayFromWorld);
  }

 private:
  uint32_t _layerMask;
  bool _any;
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
  _world = std::make_unique<SettledSkippingWorld>(_dispatcher.get(), _broadphase.get(),
                                                  _solver.get(), _config.get());
  _world->setGravity(ToBt(_gravity));
  // Collider proxies sleep and are updated by us when they move; only bodies need Bullet's
  // own update every step.
  _world->setForceUpdateAllAabbs(false);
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

// ---------------------------------------------------------------------------------------------
// Sync from components and transforms

BodyRecord* PhysicsScene::FindOwner(const Collider* collider) const {
  if (_bodyCount == 0) return nullptr;
  for (const Transform* t = collider->transform(); t; t = t->parent()) {
    const GameObject* go = t->gameObject();
    if (go->_physicsBodies == 0) continue;
    for (const auto& b : _bodies)
      if (b->serial && b->object == go) return b.get();
  }
  return nullptr;
}

const Collider* PhysicsScene::ColliderIn(const Component& component) {
  return component._isCollider ? static_cast<const Collider*>(&component) : nullptr;
}

ColliderRecord* PhysicsScene::RecordOf(const Collider* col) const {
  if (!col || col->_physicsSlot < 0 || size_t(col->_physicsSlot) >= _colliders.size()) return nullptr;
  ColliderRecord* c = _colliders[size_t(col->_physicsSlot)].get();
  return c->collider == col && c->serial ? c : nullptr;
}

void PhysicsScene::Sync(bool sizes) {
  if (!_structureDirty && _sceneWorld) {
    // Every collider's transform is watched: one whose pose changed since the last sync is on
    // the world's list of moved transforms (or was placed by the step's write-back of its body,
    // which leaves it where it lies relative to that body).
    auto& moved = WorldFrame::MovedWatchedTransforms(*_sceneWorld);
    if (!sizes) {
      // Between steps only the colliders on moved transforms, and the bodies they belong to,
      // are looked at: a ray must see where things are, and most of a level never moves.
      // (What a body's fields say waits for the step.)
      _scratchMovedBodies.clear();
      for (size_t i = 0; i < moved.size(); ++i) {
        Transform* t = moved[i].get();
        if (!t) continue;
        t->Unlist();
        for (const auto& component : t->gameObject()->components()) {
          ColliderRecord* c = RecordOf(ColliderIn(*component));
          if (!c) continue;
          if (!c->synced || c->transform->version() != c->version) SyncCollider(*c);
          if (c->owner && std::find(_scratchMovedBodies.begin(), _scratchMovedBodies.end(), c->owner) ==
                              _scratchMovedBodies.end())
            _scratchMovedBodies.push_back(c->owner);
        }
      }
      moved.clear();
      for (BodyRecord* b : _scratchMovedBodies)
        if (b->serial) SyncBody(*b);
      return;
    }
    // At the step: the colliders on moved transforms, new ones and those whose fields changed,
    // in record order as a walk over all of them would meet them.
    for (size_t i = 0; i < moved.size(); ++i) {
      Transform* t = moved[i].get();
      if (!t) continue;
      t->Unlist();
      for (const auto& component : t->gameObject()->components())
        if (ColliderRecord* c = RecordOf(ColliderIn(*component))) c->poseMoved = true;
    }
    moved.clear();
    for (auto& c : _colliders) {
      if (!c->serial) continue;
      if (c->poseMoved || !c->synced || FieldsDiffer(*c)) SyncCollider(*c);
      c->poseMoved = false;
    }
  } else {
    for (auto& c : _colliders)
      if (c->serial) SyncCollider(*c);
    ClearMoved();
  }
  _structureDirty = false;
  for (auto& b : _bodies)
    if (b->serial) SyncBody(*b);
}

bool PhysicsScene::FieldsDiffer(const ColliderRecord& c) const {
  const Collider* col = c.collider;
  if (col->center != c.center || col->isTrigger != c.isTrigger) return true;
  switch (c.kind) {
    case ColliderShape::Box: return static_cast<const BoxCollider*>(col)->size != c.size;
    case ColliderShape::Sphere: return static_cast<const SphereCollider*>(col)->radius != c.radius;
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(col);
      return cap->radius != c.radius || cap->height != c.height || cap->direction != c.direction;
    }
  }
  return true;
}

void PhysicsScene::ClearMoved() {
  if (!_sceneWorld) return;
  auto& moved = WorldFrame::MovedWatchedTransforms(*_sceneWorld);
  for (auto& ref : moved)
    if (Transform* t = ref.get()) t->Unlist();
  moved.clear();
}

void PhysicsScene::SyncCollider(ColliderRecord& c) {
  Collider* col = c.collider;
  Transform* t = c.transform;
  const uint32_t version = t->version();
  const bool first = !c.synced;
  const bool poseChanged = first || version != c.version || col->center != c.center;
  c.center = col->center;

  const bool fieldsChanged = SizeFieldsChanged(c);
  BodyRecord* owner = c.owner;
  if (poseChanged || _structureDirty) owner = FindOwner(col);
  const bool trigger = col->isTrigger;
  const bool membershipChanged = first || owner != c.owner || trigger != c.isTrigger;
  if (!poseChanged && !fieldsChanged && !membershipChanged) return;  // the common case
  if (membershipChanged) {
    if (c.owner) c.owner->shapeDirty = true;
    if (owner) owner->shapeDirty = true;
    c.owner = owner;
    c.isTrigger = trigger;
  }
  const ColliderRole role =
      trigger ? ColliderRole::Trigger : (owner ? ColliderRole::BodyPart : ColliderRole::Solid);
  const bool roleChanged = role != c.role;

  // Scale and pose: a body's collider relative to the body's object, through the local
  // transforms in between (the same bits whatever the body's world pose); any other collider
  // straight from its world transform.
  glm::vec3 scale;
  btTransform worldPose;
  btTransform rel = c.rel;
  if (owner) {
    const GameObject* bodyObject = owner->object;
    glm::vec3 p = col->center;
    glm::quat q(1, 0, 0, 0);
    glm::vec3 s(1);
    for (const Transform* x = t; x && x->gameObject() != bodyObject; x = x->parent()) {
      p = x->localPosition() + x->localRotation() * (x->localScale() * p);
      q = x->localRotation() * q;
      s = x->localScale() * s;
    }
    const glm::vec3 bodyScale = ChainScale(bodyObject->transform());
    scale = s * bodyScale;
    rel = ToBt(p * bodyScale, glm::normalize(q));
  } else {
    scale = t->lossyScale();
    worldPose = ToBt(t->TransformPoint(col->center), t->rotation());
  }

  const bool shapeChanged = ReadShape(c, scale);
  if (roleChanged) SetRole(c, role);

  if (owner) {
    const bool relChanged = !(rel == c.rel);
    c.rel = rel;
    if (!trigger && (relChanged || shapeChanged)) owner->shapeDirty = true;
    if (relChanged || shapeChanged || membershipChanged || roleChanged) owner->partsDirty = true;
  } else if (poseChanged || shapeChanged || membershipChanged || roleChanged) {
    // Whatever rests on a solid that game code moves, where it was and where it is now, wakes.
    const bool wake = _drowsyCount > 0 && !first && role == ColliderRole::Solid;
    if (wake) WakeSleepersOn(c.object);
    c.object.setWorldTransform(worldPose);
    c.object.setInterpolationWorldTransform(worldPose);
    _world->updateSingleAabb(&c.object);
    if (wake) WakeSleepersOn(c.object);
    if (!first && (poseChanged || shapeChanged)) c.moved = true;
  }
  c.version = version;
  c.synced = true;
}

bool PhysicsScene::SizeFieldsChanged(ColliderRecord& c) {
  const Collider* col = c.collider;
  bool changed = false;
  switch (col->shape()) {
    case ColliderShape::Box: {
      const glm::vec3 size = static_cast<const BoxCollider*>(col)->size;
      changed = size != c.size;
      c.size = size;
      break;
    }
    case ColliderShape::Sphere: {
      const float radius = static_cast<const SphereCollider*>(col)->radius;
      changed = radius != c.radius;
      c.radius = radius;
      break;
    }
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(col);
      changed = cap->radius != c.radius || cap->height != c.height || cap->direction != c.direction;
      c.radius = cap->radius;
      c.height = cap->height;
      c.direction = cap->direction;
      break;
    }
  }
  return changed;
}

bool PhysicsScene::ReadShape(ColliderRecord& c, const glm::vec3& scale) {
  Collider* col = c.collider;
  const glm::vec3 s = glm::abs(scale);
  btVector3 dims(0, 0, 0);
  int axis = 1;
  bool bad = false;
  std::string problem;
  switch (col->shape()) {
    case ColliderShape::Box: {
      const glm::vec3 size = static_cast<BoxCollider*>(col)->size;
      glm::vec3 use = glm::abs(size);
      if (!Finite(size)) {
        bad = true;
        problem = Describe(*col, "BoxCollider") + ": field 'size' " + Vec(size) +
                  " is not a finite vector; using (1, 1, 1)";
        use = glm::vec3(1);
      } else if (size.x < 0 || size.y < 0 || size.z < 0) {
        bad = true;
        problem = Describe(*col, "BoxCollider") + ": field 'size' " + Vec(size) +
                  " has a negative component; using its absolute value";
      }
      const glm::vec3 half = 0.5f * use * s;
      dims = btVector3(std::max(btScalar(half.x), kMinExtent), std::max(btScalar(half.y), kMinExtent),
                       std::max(btScalar(half.z), kMinExtent));
      axis = 0;
      break;
    }
    case ColliderShape::Sphere: {
      float radius = static_cast<SphereCollider*>(col)->radius;
      if (!std::isfinite(radius) || radius < 0) {
        bad = true;
        problem = Describe(*col, "SphereCollider") + ": field 'radius' " + std::to_string(radius) +
                  " must be a number >= 0; using " +
                  (std::isfinite(radius) ? "its absolute value" : "0.5");
        radius = std::isfinite(radius) ? std::abs(radius) : 0.5f;
      }
      dims = btVector3(std::max(btScalar(radius * std::max({s.x, s.y, s.z})), kMinExtent), 0, 0);
      axis = 0;
      break;
    }
    case ColliderShape::Capsule: {
      const auto* cap = static_cast<CapsuleCollider*>(col);
      float radius = cap->radius;
      float height = cap->height;
      axis = cap->direction;
      if (axis < 0 || axis > 2) {
        bad = true;
        problem = Describe(*col, "CapsuleCollider") + ": field 'direction' " +
                  std::to_string(axis) + " must be 0 (x), 1 (y) or 2 (z); using 1";
        axis = 1;
      }
      if (!std::isfinite(radius) || radius < 0 || !std::isfinite(height) || height < 0) {
        bad = true;
        problem = Describe(*col, "CapsuleCollider") + ": fields 'radius' " +
                  std::to_string(radius) + " and 'height' " + std::to_string(height) +
                  " must be numbers >= 0; using their absolute values (0.5 and 2 if not numbers)";
        radius = std::isfinite(radius) ? std::abs(radius) : 0.5f;
        height = std::isfinite(height) ? std::abs(height) : 2.0f;
      }
      const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z)
                                                                      : std::max(s.x, s.y);
      const btScalar r = std::max(btScalar(radius * across), kMinExtent);
      const btScalar h = btScalar(height * s[axis]);
      dims = btVector3(r, std::max(btScalar(0), h - 2 * r), 0);
      break;
    }
  }
  if (bad && !c.warned) {
    Log::Warning(problem);
    c.warned = true;
  }
  if (c.synced && dims == c.dims && axis == c.axis) return false;

  switch (col->shape()) {
    case ColliderShape::Box: c.shape.MakeBox(dims); break;
    case ColliderShape::Sphere: c.shape.MakeSphere(dims.x()); break;
    case ColliderShape::Capsule: c.shape.MakeCapsule(dims.x(), dims.y(), axis); break;
  }
  c.dims = dims;
  c.axis = axis;
  c.object.setCollisionShape(c.shape.get());
  return true;
}

void PhysicsScene::SetRole(ColliderRecord& c, ColliderRole role) {
  int group = 0, mask = 0;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  switch (role) {
    case ColliderRole::Parked: break;
    case ColliderRole::Solid: group = kGroupSolid; mask = kSolidMask; break;
    case ColliderRole::BodyPart: group = kGroupBodyPart; mask = kBodyPartMask; break;
    case ColliderRole::Trigger:
      group = kGroupTrigger;
      mask = kTriggerMask;
      flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      break;
  }
  if (c.isSolid() && role != c.role) WakeSleepersOn(c.object);
  btBroadphaseProxy* proxy = c.object.getBroadphaseHandle();
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  c.object.setCollisionFlags(flags);
  // Pairs made under the old role go; a forced update of the proxy's box finds the new ones at
  // once (a plain update does not look for pairs while the box stays inside its padded bounds).
  _broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy,
                                                                                _dispatcher.get());
  btVector3 lo, hi;
  c.shape.get()->getAabb(c.object.getWorldTransform(), lo, hi);
  _broadphase->setAabbForceUpdate(proxy, lo, hi, _dispatcher.get());
  c.role = role;
}

void PhysicsScene::Park(ColliderRecord& c) {
  SetRole(c, ColliderRole::Parked);
  const btTransform parked(btQuaternion::getIdentity(), kParkingPlace);
  c.object.setWorldTransform(parked);
  c.object.setInterpolationWorldTransform(parked);
  _world->updateSingleAabb(&c.object);
}

void PhysicsScene::Wake(BodyRecord& b) {
  if (b.kinematic || !b.rb) return;
  b.rb->activate(true);
  SetRest(b, false, false);
}

void PhysicsScene::SetRest(BodyRecord& b, bool asleep, bool drowsy) {
  _drowsyCount += int(drowsy) - int(b.drowsy);
  b.asleep = asleep;
  b.drowsy = drowsy;
  if (b.body) b.body->_sleeping = asleep;
}

void PhysicsScene::WakeSleepersIn(const btVector3& lo, const btVector3& hi) {
  if (_drowsyCount == 0) return;
  const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  for (auto& b : _bodies) {
    if (!b->serial || !b->drowsy || !b->inWorld) continue;
    btVector3 blo, bhi;
    b->rb->getAabb(blo, bhi);
    if (TestAabbAgainstAabb2(lo - margin, hi + margin, blo, bhi)) Wake(*b);
  }
}

void PhysicsScene::WakeSleepersOn(const btCollisionObject& o) {
  if (_drowsyCount == 0 || !o.getCollisionShape()) return;
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  WakeSleepersIn(lo, hi);
}

void PhysicsScene::SyncBody(BodyRecord& b) {
  Rigidbody* body = b.body;
  bool reinsert = !b.inWorld;
  if (b.shapeDirty) reinsert |= RebuildShape(b);

  const bool kinematic = body->isKinematic;
  if (kinematic != b.kinematic) reinsert = true;

  float mass = body->mass;
  if (!std::isfinite(mass) || mass <= 0) {
    if (!b.warnedMass) {
      Log::Warning("Rigidbody on '" + b.object->name() + "': field 'mass' " + std::to_string(mass) +
                   " must be greater than 0; using 1");
      b.warnedMass = true;
    }
    mass = 1;
  }
  if (mass != b.mass) {
    b.mass = mass;
    b.massDirty = true;
  }

  btRigidBody& rb = *b.rb;
  if (reinsert) {
    // Switching between kinematic and dynamic (or a new shape) takes the body out of the world
    // and back with the same filter, so Bullet files it under the right lists again.
    if (b.inWorld) _world->removeRigidBody(&rb);
    rb.setCollisionShape(b.shape);
    if (kinematic) {
      rb.setMassProps(0, btVector3(0, 0, 0));
      // setMassProps(0) marks the body static; a kinematic body must not be, or Bullet would not
      // derive its velocity from its moves.
      rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
      rb.setLinearVelocity(btVector3(0, 0, 0));
      rb.setAngularVelocity(btVector3(0, 0, 0));
      if (!b.kinematic) {
        body->velocity = glm::vec3(0);
        body->angularVelocity = glm::vec3(0);
        b.appliedVelocity = body->velocity;
        b.appliedAngularVelocity = body->angularVelocity;
      }
      rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      b.massDirty = true;
      // A resting body sleeps as Bullet's deactivation has it; Wake and WakeSleepersIn see to
      // it that nothing stays floating when game code moves it or what it lies on.
      rb.forceActivationState(ACTIVE_TAG);
      rb.setDeactivationTime(0);
      rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    }
    SetRest(b, false, false);
    b.restedThrough = false;
    b.kinematic = kinematic;
    _world->addRigidBody(&rb, kGroupBody, b.filterMask);
    b.inWorld = true;
  }
  if (b.massDirty && !b.kinematic) {
    btVector3 inertia(0, 0, 0);
    if (b.shape != &b.empty) b.shape->calculateLocalInertia(mass, inertia);
    rb.setMassProps(mass, inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    rb.updateInertiaTensor();
    b.massDirty = false;
    Wake(b);
  }
  if (!b.constraintsApplied || !(body->constraints == b.constraints)) {
    const RigidbodyConstraints& k = body->constraints;
    rb.setLinearFactor(btVector3(k.freezePositionX ? 0 : 1, k.freezePositionY ? 0 : 1,
                                 k.freezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(k.freezeRotationX ? 0 : 1, k.freezeRotationY ? 0 : 1,
                                  k.freezeRotationZ ? 0 : 1));
    b.constraints = k;
    b.constraintsApplied = true;
    Wake(b);
  }

  // Pose: taken from the transform when game code moved it (or the body frame moved relative
  // to the object); otherwise Bullet's pose stands.
  Transform* t = body->transform();
  const uint32_t version = t->version();
  if (!b.placed || version != b.writtenVersion || b.poseDirty) {
    const btTransform pose = ToBt(t->position(), t->rotation()) * b.offset;
    if (b.kinematic && b.placed) {
      // Bullet derives the kinematic body's velocity from this move during the step.
      rb.setWorldTransform(pose);
    } else {
      rb.setCenterOfMassTransform(pose);
      rb.setInterpolationWorldTransform(pose);
    }
    // No box update here: rays and triggers meet the body's collider proxies (placed below),
    // never the btRigidBody, and the step updates the boxes of every awake body before it
    // looks for pairs. Doing it here too made each ray pay for the broadphase of every body
    // that game code had moved.
    if (b.placed) Wake(b);
    b.placed = true;
    b.poseDirty = false;
    b.writtenVersion = version;
    b.partsDirty = true;
  }
  if (b.partsDirty) PlaceParts(b, rb.getWorldTransform() * b.offset.inverse());
}

bool PhysicsScene::RebuildShape(BodyRecord& b) {
  b.shapeDirty = false;
  _scratchSolids.clear();
  _scratchParts.clear();
  for (auto& c : _colliders) {
    if (!c->serial || c->owner != &b) continue;
    _scratchParts.push_back(c.get());
    if (!c->isTrigger) _scratchSolids.push_back(c.get());
  }
  const bool sameSolids = _scratchSolids == b.solids;
  b.solids.assign(_scratchSolids.begin(), _scratchSolids.end());
  b.parts.assign(_scratchParts.begin(), _scratchParts.end());
  b.partsDirty = true;
  b.massDirty = true;

  btCollisionShape* shape;
  btTransform offset = btTransform::getIdentity();
  const size_t n = b.solids.size();
  if (n == 0) {
    shape = &b.empty;
  } else if (n == 1) {
    // One collider: its own shape, the body frame at the collider's centre.
    shape = b.solids[0]->shape.get();
    offset = b.solids[0]->rel;
  } else {
    shape = &b.compound;
    if (!sameSolids) {
      while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
      for (ColliderRecord* c : b.solids) b.compound.addChildShape(c->rel, c->shape.get());
    } else {
      for (size_t i = 0; i < n; ++i)
        b.compound.updateChildTransform(int(i), b.solids[i]->rel, false);
    }
    b.compound.recalculateLocalAabb();
  }
  if (!(offset == b.offset)) {
    b.offset = offset;
    b.poseDirty = true;
  }
  const int mask = n ? kBodyMask : 0;
  const bool reinsert = !sameSolids || shape != b.shape || mask != b.filterMask;
  b.shape = shape;
  b.filterMask = mask;
  if (!reinsert && b.inWorld) _world->updateSingleAabb(b.rb);
  return reinsert;
}

void PhysicsScene::PlaceParts(BodyRecord& b, const btTransform& objectPose) {
  for (ColliderRecord* c : b.parts) {
    const btTransform pose = objectPose * c->rel;
    c->object.setWorldTransform(pose);
    c->object.setInterpolationWorldTransform(pose);
    _world->updateSingleAabb(&c->object);
  }
  b.partsDirty = false;
}

// ---------------------------------------------------------------------------------------------
// Step

void PhysicsScene::ApplyMotion(BodyRecord& b, float dt) {
  Rigidbody* body = b.body;
  btRigidBody& rb = *b.rb;
  if (b.kinematic) {
    body->_pendingImpulse = body->_pendingVelocityChange = glm::vec3(0);
    body->_pendingAngularImpulse = body->_pendingAngularVelocityChange = glm::vec3(0);
    b.preStepVelocity = rb.getLinearVelocity();
    return;
  }
  if (body->_wakeRequested) {
    body->_wakeRequested = false;
    Wake(b);
  }
  // Velocities written by game code since the last step.
  if (b.velocityDirty || body->velocity != b.appliedVelocity ||
      body->angularVelocity != b.appliedAngularVelocity) {
    Wake(b);
    if (Finite(body->velocity) && Finite(body->angularVelocity)) {
      rb.setLinearVelocity(ToBt(body->velocity) * rb.getLinearFactor());
      rb.setAngularVelocity(ToBt(glm::radians(body->angularVelocity)) * rb.getAngularFactor());
    } else if (!b.warnedVelocity) {
      Log::Warning("Rigidbody on '" + b.object->name() + "': velocity " + Vec(body->velocity) +
                   " or angular velocity " + Vec(body->angularVelocity) +
                   " is not finite; keeping the body's own");
      b.warnedVelocity = true;
    }
    b.velocityDirty = false;
  }
  const glm::vec3 dv = body->_pendingImpulse / b.mass + body->_pendingVelocityChange;
  if (dv != glm::vec3(0) || body->_pendingAngularImpulse != glm::vec3(0) ||
      body->_pendingAngularVelocityChange != glm::vec3(0))
    Wake(b);
  if (dv != glm::vec3(0))
    rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv) * rb.getLinearFactor());
  if (body->_pendingAngularImpulse != glm::vec3(0) ||
      body->_pendingAngularVelocityChange != glm::vec3(0)) {
    const btVector3 dw = rb.getInvInertiaTensorWorld() * ToBt(body->_pendingAngularImpulse) +
                         ToBt(glm::radians(body->_pendingAngularVelocityChange));
    rb.setAngularVelocity(rb.getAngularVelocity() + dw * rb.getAngularFactor());
  }
  body->_pendingImpulse = body->_pendingVelocityChange = glm::vec3(0);
  body->_pendingAngularImpulse = body->_pendingAngularVelocityChange = glm::vec3(0);

  if (body->drag != b.drag || body->angularDrag != b.angularDrag || dt != b.dampingStep) {
    rb.setDamping(BulletDamping(body->drag, dt), BulletDamping(body->angularDrag, dt));
    b.drag = body->drag;
    b.angularDrag = body->angularDrag;
    b.dampingStep = dt;
  }
  const btVector3 gravity = body->useGravity ? ToBt(_gravity) : btVector3(0, 0, 0);
  if (gravity != rb.getGravity()) {
    rb.setGravity(gravity);
    Wake(b);
  }
  b.preStepVelocity = rb.getLinearVelocity();
}

void PhysicsScene::WriteBack(BodyRecord& b) {
  Rigidbody* body = b.body;
  btRigidBody& rb = *b.rb;
  // A body that has rested a while is drowsy: ground that moves or goes must wake it, that is
  // restart its rest time, or it could fall asleep in the air before its first steps of falling
  // were fast enough to count as motion.
  const bool wasAsleep = b.asleep;
  const int state = rb.getActivationState();
  const bool asleep = !b.kinematic && state == ISLAND_SLEEPING;
  const bool drowsy = asleep || (!b.kinematic && (state == WANTS_DEACTIVATION || rb.getDeactivationTime() > kDrowsySeconds));
  SetRest(b, asleep, drowsy);
  b.restedThrough = wasAsleep && asleep;
  if (b.restedThrough) return;  // pose and velocities (zero) are as last written
  if (!b.kinematic) {
    const btTransform objectPose = rb.getWorldTransform() * b.offset.inverse();
    Transform* t = body->transform();
    t->SetPositionAndRotation(ToGlm(objectPose.getOrigin()), ToGlm(objectPose.getRotation()));
    b.writtenVersion = t->version();
    PlaceParts(b, objectPose);
  }
  body->velocity = ToGlm(rb.getLinearVelocity());
  body->angularVelocity = glm::degrees(ToGlm(rb.getAngularVelocity()));
  b.appliedVelocity = body->velocity;
  b.appliedAngularVelocity = body->angularVelocity;
}

void PhysicsScene::Step(float dt) {
  Sync(/*sizes=*/true);
  for (auto& b : _bodies)
    if (b->serial) ApplyMotion(*b, dt);
  _world->stepSimulation(dt, 0);
  for (auto& b : _bodies)
    if (b->serial) WriteBack(*b);
  // The bodies' own moves are in their proxies already (PlaceParts).
  ClearMoved();
  _tracker.UpdateContacts(*_dispatcher);
  _tracker.UpdateTriggers(*_world);
  for (auto& c : _colliders) c->moved = false;
}

// ---------------------------------------------------------------------------------------------
// Queries and settings

bool PhysicsScene::PrepareRay(const Ray& ray, float maxDistance, btVector3& from, btVector3& to,
                              float& distance) {
  const float length2 = glm::dot(ray.direction, ray.direction);
  if (!(length2 > 0) || !std::isfinite(length2) || !Finite(ray.origin)) return false;
  if (!(maxDistance > 0)) return false;
  const glm::vec3 direction = ray.direction / std::sqrt(length2);
  distance = std::min(maxDistance, kMaxRayLength);
  Sync(/*sizes=*/false);
  from = ToBt(ray.origin);
  to = ToBt(ray.origin + direction * distance);
  return true;
}

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
  btVector3 from, to;
  float distance = 0;
  if (!PrepareRay(ray, maxDistance, from, to, distance)) return false;
  const glm::vec3 direction = ray.direction / std::sqrt(glm::dot(ray.direction, ray.direction));
  RayCallback callback(from, to, layerMask);
  _world->rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  const ColliderRecord* r = ColliderOf(callback.m_collisionObject);
  if (!r || !r->collider) return false;
  hit.point = ToGlm(callback.m_hitPointWorld);
  const glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
  hit.normal = glm::dot(normal, normal) > 0 ? glm::normalize(normal) : -direction;
  hit.distance = callback.m_closestHitFraction * distance;
  hit.collider = r->collider;
  hit.transform = r->collider->transform();
  hit.rigidbody = r->owner ? r->owner->body : nullptr;
  return true;
}

bool PhysicsScene::RayHitsCandidate(const ColliderRecord& r, const btVector3& from,
                                    const btVector3& to, uint32_t layerMask) {
  // The broadphase offers a collider when the ray crosses its box (the box of its proxy's leaf,
  // which holds the shape); a ray that crosses the box shrunk by the slack surely does.
  const auto* proxy = static_cast<const btDbvtProxy*>(r.object.getBroadphaseHandle());
  if (!proxy || !proxy->leaf) return false;
  const btVector3 slack(kRayBoxSlack, kRayBoxSlack, kRayBoxSlack);
  const btVector3 bounds[2] = {proxy->leaf->volume.Mins() + slack, proxy->leaf->volume.Maxs() - slack};
  if (!(bounds[0].x() < bounds[1].x() && bounds[0].y() < bounds[1].y() && bounds[0].z() < bounds[1].z()))
    return false;
  btVector3 dir = to - from;
  const btScalar length = dir.length();
  if (!(length > 0)) return false;
  dir /= length;
  const btVector3 inverse(dir.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.x(),
                          dir.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.y(),
                          dir.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir.z());
  const unsigned int signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
  btScalar tmin = 1;
  // The segment must cross the shrunk box well inside its ends, too.
  if (!btRayAabb2(from, inverse, signs, bounds, tmin, kRayBoxSlack, length - kRayBoxSlack)) return false;
  // From here on what the full cast does with a candidate.
  RayCallback callback(from, to, layerMask);
  if (!callback.needsCollision(const_cast<btBroadphaseProxy*>(r.object.getBroadphaseHandle()))) return false;
  if (const btCollisionShape* shape = r.object.getCollisionShape(); shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
      SurelyHitsBox(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), shape->getMargin(),
                    r.object.getWorldTransform(), from, to))
    return true;
  btTransform fromPose, toPose;
  fromPose.setIdentity();
  fromPose.setOrigin(from);
  toPose.setIdentity();
  toPose.setOrigin(to);
  btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&r.object),
                                  r.object.getCollisionShape(), r.object.getWorldTransform(), callback);
  return callback.hasHit();
}

bool PhysicsScene::RaycastAny(const Ray& ray, float maxDistance, uint32_t layerMask) {
  btVector3 from, to;
  float distance = 0;
  if (!PrepareRay(ray, maxDistance, from, to, distance)) return false;
  if (const ColliderRecord* last = Resolve(_lastAnyHit);
      last && last->isSolid() && RayHitsCandidate(*last, from, to, layerMask))
    return true;
  RayCallback callback(from, to, layerMask, /*any=*/true);
  _world->rayTest(from, to, callback);
  const ColliderRecord* r = callback.hasHit() ? ColliderOf(callback.m_collisionObject) : nullptr;
  if (!r || !r->collider) return false;
  _lastAnyHit = r->handle();
  return true;
}

void PhysicsScene::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Warning("Physics::IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                 std::to_string(layer2) + " must lie in 0..31; ignored");
    return;
  }
  const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
  if (ignore) {
    _layerMatrix[size_t(layer1)] &= ~bit2;
    _layerMatrix[size_t(layer2)] &= ~bit1;
  } else {
    _layerMatrix[size_t(layer1)] |= bit2;
    _layerMatrix[size_t(layer2)] |= bit1;
  }
  _allLayersCollide = std::all_of(_layerMatrix.begin(), _layerMatrix.end(),
                                  [](uint32_t row) { return row == 0xffffffffu; });
  RefilterPairs();
  // What a sleeper rests on may no longer hold it.
  for (auto& b : _bodies)
    if (b->serial && b->drowsy) Wake(*b);
}

void PhysicsScene::RefilterPairs() {
  // Pairs the matrix now forbids go (their contacts with them); pairs it now allows are found
  // by updating every box in the broadphase as if it had moved.
  struct Forbidden final : btOverlapCallback {
    const PairFilter* filter;
    bool processOverlap(btBroadphasePair& pair) override {
      return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
    }
  } forbidden;
  forbidden.filter = _pairFilter.get();
  _broadphase->getOverlappingPairCache()->processAllOverlappingPairs(&forbidden, _dispatcher.get());
  btCollisionObjectArray& objects = _world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) {
    btCollisionObject* o = objects[i];
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    _broadphase->setAabbForceUpdate(o->getBroadphaseHandle(), lo, hi, _dispatcher.get());
  }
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
