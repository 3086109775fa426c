/*
 * Registers a body with the current physics world while it is enabled and gathers the forces game
 * code applies to it. AddForce and AddTorque do not touch the velocity fields: they sum into
 * pending vectors that wait for the next step. MovePosition and MoveRotation write straight to the
 * transform instead.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody);

namespace {
// One NaN or infinity would stay in the pending sums whatever was added later, so callers reject
// such vectors first.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Splits a ForceMode into what the next step applies: an impulse (divided by mass or inertia
// then) or a velocity change.
void Accumulate(const glm::vec3& v, ForceMode mode, glm::vec3& impulse, glm::vec3& velocityChange) {
  // The step length is read at the call, so changing it later does not rescale what is already
  // pending.
  const float dt = Time::fixedDeltaTime();
  switch (mode) {
    // With a step of 0.02 s, a force of 10 N adds an impulse of 0.2 N·s, which gives a 2 kg body
    // 0.1 m/s.
    case ForceMode::Force: impulse += v * dt; break;
    case ForceMode::Impulse: impulse += v; break;
    case ForceMode::VelocityChange: velocityChange += v; break;
    // Mass plays no part here: 10 m/s² over 0.02 s adds 0.2 m/s to any body.
    case ForceMode::Acceleration: velocityChange += v * dt; break;
  }
}
}  // namespace

void Rigidbody::reflect(Reflector& r) {
  r.field("mass", &Rigidbody::mass);
  r.field("drag", &Rigidbody::drag);
  r.field("angularDrag", &Rigidbody::angularDrag);
  r.field("useGravity", &Rigidbody::useGravity);
  r.field("isKinematic", &Rigidbody::isKinematic);
  r.field("constraints", &Rigidbody::constraints);
  r.field("velocity", &Rigidbody::velocity);
  r.field("angularVelocity", &Rigidbody::angularVelocity);
}

Rigidbody::~Rigidbody() {
  // OnDisable normally removes the body first; this covers one destroyed while it still holds a
  // slot.
  if (_physicsSlot >= 0)
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Remove(this);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->Remove(this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force)) {
    Log::Warning("Rigidbody on '" + gameObject()->name() + "': AddForce with a non-finite vector; ignored");
    return;
  }
  Accumulate(force, mode, _pendingImpulse, _pendingVelocityChange);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Finite(torque)) {
    Log::Warning("Rigidbody on '" + gameObject()->name() + "': AddTorque with a non-finite vector; ignored");
    return;
  }
  // Angular velocity changes are kept in degrees per second, like angularVelocity.
  Accumulate(torque, mode, _pendingAngularImpulse, _pendingAngularVelocityChange);
}

// The transform changes at once, so code reading it in the same frame sees the new position before
// physics does.
void Rigidbody::MovePosition(const glm::vec3& position) { transform()->setPosition(position); }

void Rigidbody::MoveRotation(const glm::quat& rotation) { transform()->setRotation(rotation); }

}  // namespace engine
