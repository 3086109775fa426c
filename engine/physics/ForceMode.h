#pragma once

namespace engine {

// How Rigidbody::AddForce and AddTorque read their vector. Force and Acceleration act over the
// next physics step (fixedDeltaTime); Impulse and VelocityChange act at once. Force and Impulse
// are divided by the mass (or the inertia for torques); the other two ignore it.
enum class ForceMode {
  Force,           // newtons (N·m for torques), over one step
  Impulse,         // N·s (N·m·s for torques), at once
  VelocityChange,  // m/s (degrees/s for torques), at once
  Acceleration,    // m/s² (degrees/s² for torques), over one step
};

}  // namespace engine
