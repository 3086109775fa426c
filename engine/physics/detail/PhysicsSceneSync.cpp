// The physics scene's sync from components and transforms: which colliders moved or changed,
// whom they belong to, the bodies' membership, mass, constraints and poses, and whom a move wakes.
#include <LinearMath/btAabbUtil2.h>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Dispatcher.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/PhysicsSceneCommon.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldFrame.h"

namespace engine::detail {
namespace {

// Product of local scales up to the root: the scale of a body's frame, computed the same way
// whatever the body's rotation, so a body's shape does not change by rounding as it turns.
glm::vec3 ChainScale(const Transform* t) {
  glm::vec3 s(1);
  for (; t; t = t->parent()) s *= t->localScale();
  return s;
}

}  // namespace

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
          if (c->owner &&
              std::find(_scratchMovedBodies.begin(), _scratchMovedBodies.end(), c->owner) == _scratchMovedBodies.end())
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
  const ColliderRole role = trigger ? ColliderRole::Trigger : (owner ? ColliderRole::BodyPart : ColliderRole::Solid);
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
void PhysicsScene::SetRole(ColliderRecord& c, ColliderRole role) {
  int group = 0, mask = 0;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  switch (role) {
    case ColliderRole::Parked: break;
    case ColliderRole::Solid:
      group = kGroupSolid;
      mask = kSolidMask;
      break;
    case ColliderRole::BodyPart:
      group = kGroupBodyPart;
      mask = kBodyPartMask;
      break;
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
  _broadphase->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, _dispatcher.get());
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
    rb.setLinearFactor(btVector3(k.freezePositionX ? 0 : 1, k.freezePositionY ? 0 : 1, k.freezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(k.freezeRotationX ? 0 : 1, k.freezeRotationY ? 0 : 1, k.freezeRotationZ ? 0 : 1));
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
void PhysicsScene::PlaceParts(BodyRecord& b, const btTransform& objectPose) {
  for (ColliderRecord* c : b.parts) {
    const btTransform pose = objectPose * c->rel;
    c->object.setWorldTransform(pose);
    c->object.setInterpolationWorldTransform(pose);
    _world->updateSingleAabb(&c->object);
  }
  b.partsDirty = false;
}
}  // namespace engine::detail
