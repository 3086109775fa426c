/*
 * Copies vectors, quaternions and poses between GLM and Bullet component by component, with no
 * change of units or axes.
 */
#pragma once
// Conversions between the engine's GLM values and Bullet's. Private to engine/physics.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::detail {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// The glm::quat constructor takes w first while btQuaternion takes it last, so the arguments
// cannot keep one order both ways.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

}  // namespace engine::detail
