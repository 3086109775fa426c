/*
 * Holds six independent axis locks for a rigid body, with presets for the common combinations,
 * comparison and reflection.
 */
#pragma once
#include "engine/reflect/Reflect.h"

namespace engine {

// Axes along (position) or about (rotation) which a Rigidbody may not move, in world axes.
struct RigidbodyConstraints {
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static RigidbodyConstraints None() { return {}; }
  // The presets fill the flags by position, three for movement and then three for rotation, so
  // reordering the fields would change what they freeze.
  static RigidbodyConstraints FreezeRotation() { return {false, false, false, true, true, true}; }
  static RigidbodyConstraints FreezePosition() { return {true, true, true, false, false, false}; }
  static RigidbodyConstraints FreezeAll() { return {true, true, true, true, true, true}; }

  // Compares every field, so a flag added later is covered without a change here.
  bool operator==(const RigidbodyConstraints&) const = default;

  // Unlike the comparison, this list is written by hand: a new flag needs its own line.
  static void reflect(Reflector& r) {
    r.field("freezePositionX", &RigidbodyConstraints::freezePositionX);
    r.field("freezePositionY", &RigidbodyConstraints::freezePositionY);
    r.field("freezePositionZ", &RigidbodyConstraints::freezePositionZ);
    r.field("freezeRotationX", &RigidbodyConstraints::freezeRotationX);
    r.field("freezeRotationY", &RigidbodyConstraints::freezeRotationY);
    r.field("freezeRotationZ", &RigidbodyConstraints::freezeRotationZ);
  }
};

}  // namespace engine
