#pragma once
// What the physics scene's files share: the broadphase filter masks, the limits a shape and a
// ray are held to, the sleep thresholds, and the texts of field warnings. Private to
// engine/physics.
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/PhysicsScene.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

// Who pairs with whom in the broadphase (checked both ways). Bodies collide with bodies and
// with solid colliders; triggers meet every collider proxy, never the btRigidBody itself (its
// solid colliders' proxies stand for it); rays see the solid proxies only.
inline constexpr int kBodyMask = kGroupBody | kGroupSolid;
inline constexpr int kSolidMask = kGroupBody | kGroupTrigger | kGroupRay;
inline constexpr int kBodyPartMask = kGroupTrigger | kGroupRay;
inline constexpr int kTriggerMask = kGroupSolid | kGroupBodyPart | kGroupTrigger;
inline constexpr int kRayMask = kGroupSolid | kGroupBodyPart;

// An "infinite" ray stops here: far beyond any level, near enough for float precision.
inline constexpr float kMaxRayLength = 100000;
// Smallest half extent or radius a shape is built with, so a collider scaled to zero (a coin
// popping in) stays a valid shape.
inline constexpr btScalar kMinExtent = btScalar(1e-4);
// A dynamic body slower than this (m/s, rad/s) for Bullet's deactivation time (2 s) sleeps:
// below Bullet's own 0.8 and 1.0, so that a slow slide goes on, above the slow roll a coin
// keeps for a minute after a racer nudged it.
inline constexpr btScalar kSleepLinear = btScalar(0.2);
inline constexpr btScalar kSleepAngular = btScalar(0.5);
// Rest time after which a body counts as about to sleep (Bullet puts it to sleep after 2 s).
inline constexpr btScalar kDrowsySeconds = btScalar(1);
// Boxes this close count as touching when deciding whom to wake.
inline constexpr btScalar kWakeMargin = btScalar(0.05);
// A remembered collider answers an any-hit ray without the broadphase only when the ray crosses
// its broadphase box by at least this much on every side (metres), far beyond the rounding of
// the ray's direction, so the broadphase would have offered it too.
inline constexpr btScalar kRayBoxSlack = btScalar(1e-3);
// Where free records wait, out of the way of every query.
inline const btVector3 kParkingPlace(0, -1.0e6f, 0);

inline std::string Describe(const Collider& c, const char* type) {
  return std::string(type) + " on '" + c.gameObject()->name() + "'";
}

inline std::string Vec(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine::detail
