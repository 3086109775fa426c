// The physics scene's step: game code's velocities, pushes and drag handed to Bullet, Bullet's
// step, and the poses, velocities and rest states written back, then contacts and triggers.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Dispatcher.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/physics/detail/PhysicsSceneCommon.h"
#include "engine/scene/Transform.h"

namespace engine::detail {
namespace {

// Bullet's damping law is v *= (1 - d)^dt; this gives the d that matches v *= 1 / (1 + drag·dt)
// for one step of dt, the law the Rigidbody fields document.
btScalar BulletDamping(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  // powf, not the double pow: the C libraries agree on powf's bits and not on pow's.
  const float perStep = float(1.0 / (1.0 + double(drag) * dt));
  return btScalar(std::clamp(1.0f - std::pow(perStep, float(1.0 / dt)), 0.0f, 1.0f));
}

}  // namespace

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
  if (b.velocityDirty || body->velocity != b.appliedVelocity || body->angularVelocity != b.appliedAngularVelocity) {
    Wake(b);
    if (Finite(body->velocity) && Finite(body->angularVelocity)) {
      rb.setLinearVelocity(ToBt(body->velocity) * rb.getLinearFactor());
      rb.setAngularVelocity(ToBt(glm::radians(body->angularVelocity)) * rb.getAngularFactor());
    } else if (!b.warnedVelocity) {
      Log::Warning("Rigidbody on '" + b.object->name() + "': velocity " + Vec(body->velocity) +
                   " or angular velocity " + Vec(body->angularVelocity) + " is not finite; keeping the body's own");
      b.warnedVelocity = true;
    }
    b.velocityDirty = false;
  }
  const glm::vec3 dv = body->_pendingImpulse / b.mass + body->_pendingVelocityChange;
  if (dv != glm::vec3(0) || body->_pendingAngularImpulse != glm::vec3(0) ||
      body->_pendingAngularVelocityChange != glm::vec3(0))
    Wake(b);
  if (dv != glm::vec3(0)) rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(dv) * rb.getLinearFactor());
  if (body->_pendingAngularImpulse != glm::vec3(0) || body->_pendingAngularVelocityChange != glm::vec3(0)) {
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
  const bool drowsy =
      asleep || (!b.kinematic && (state == WANTS_DEACTIVATION || rb.getDeactivationTime() > kDrowsySeconds));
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
}  // namespace engine::detail
