#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

namespace detail {
class PhysicsScene;
}

// A simulated body. Its shape is made of the colliders on its object and on the children that
// have no Rigidbody of their own. Every field may change at any time and takes effect at the
// next physics step.
//
// A dynamic body writes its pose to the transform after each step; moving the transform from
// game code (steps, tweens, teleports) is honoured at the next step, velocity kept. A kinematic
// body follows its transform and pushes dynamic bodies out of the way without being pushed.
class Rigidbody final : public Component {
 public:
  float mass = 1;             // kg; must be > 0
  float drag = 0;             // linear damping, per second (v *= 1 / (1 + drag * dt) each step)
  float angularDrag = 0.05f;  // angular damping, per second, same law
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints;
  // World-space velocities: read the values of the last step, write to set them for the next.
  glm::vec3 velocity{0};         // m/s
  glm::vec3 angularVelocity{0};  // degrees per second about each world axis

  // Adds to the force or impulse applied at the next step (see ForceMode). Ignored while
  // kinematic.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body's transform; the body takes the new pose at the next step (a kinematic body
  // gets the velocity that move implies, so it pushes what it meets).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // A dynamic body that has rested for a while sleeps: it is not simulated until something
  // touches it, what it rests on moves or goes, or game code moves it, pushes it or sets its
  // velocity. Triggers still see a sleeping body where it lies.
  bool IsSleeping() const { return _sleeping; }
  void WakeUp() { _wakeRequested = true; }

  static void reflect(Reflector& r);

  void OnEnable() final;
  void OnDisable() final;
  ~Rigidbody() override;

 private:
  friend class detail::PhysicsScene;
  int _physicsSlot = -1;
  bool _sleeping = false;
  bool _wakeRequested = false;
  // Accumulated until the next step: linear and angular impulses (mass-scaled) and velocity
  // changes (mass-free, angular in degrees per second).
  glm::vec3 _pendingImpulse{0};
  glm::vec3 _pendingVelocityChange{0};
  glm::vec3 _pendingAngularImpulse{0};
  glm::vec3 _pendingAngularVelocityChange{0};
};

}  // namespace engine
