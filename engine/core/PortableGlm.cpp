/*
 * Rebuilds GLM's trigonometric routines on PortableMath, leaving only plain arithmetic and square
 * roots besides. The functions keep no state and do not depend on each other.
 */
#include "engine/core/PortableGlm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"

namespace engine::PortableGlm {
namespace pm = PortableMath;

glm::quat AngleAxis(float radians, const glm::vec3& axis) {
  float s, c;
  pm::SinCos(radians * 0.5f, &s, &c);
  return glm::quat(c, axis * s);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  glm::quat z = b;
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation, so flipping b when the dot product is negative (-0.5 becomes
  // 0.5) takes the shorter arc.
  if (cosTheta < 0) {
    z = -b;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 1 - glm::epsilon<float>()) {
    // sin(angle) is near 0 here: mix linearly, as GLM does
    return glm::quat(a.w * (1 - t) + z.w * t, a.x * (1 - t) + z.x * t, a.y * (1 - t) + z.y * t,
                     a.z * (1 - t) + z.z * t);
  }
  const float angle = pm::Acos(cosTheta);
  const float sinAngle = std::sqrt(1 - cosTheta * cosTheta);  // sin(acos c), one call less
  return (pm::Sin((1 - t) * angle) * a + pm::Sin(t * angle) * z) / sinAngle;
}

namespace {
bool NearZero(float x, float y) { return std::abs(x) < glm::epsilon<float>() && std::abs(y) < glm::epsilon<float>(); }
}  // namespace

glm::vec3 EulerAngles(const glm::quat& q) {
  const float pitchY = 2 * (q.y * q.z + q.w * q.x);
  const float pitchX = q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z;
  // At a yaw of ±90 degrees both atan2 arguments vanish and pitch and roll turn about the same
  // axis: pitch then takes the whole turn and roll is 0.
  const float pitch = NearZero(pitchX, pitchY) ? 2 * pm::Atan2(q.x, q.w) : pm::Atan2(pitchY, pitchX);
  // Rounding can push the value just past 1, where Asin returns NaN.
  const float yaw = pm::Asin(std::clamp(-2 * (q.x * q.z - q.w * q.y), -1.0f, 1.0f));
  const float rollY = 2 * (q.x * q.y + q.w * q.z);
  const float rollX = q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z;
  const float roll = NearZero(rollX, rollY) ? 0.0f : pm::Atan2(rollY, rollX);
  return {pitch, yaw, roll};
}

glm::mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
  const float tanHalf = pm::Tan(fovY / 2);
  glm::mat4 m(0.0f);
  m[0][0] = 1 / (aspect * tanHalf);
  m[1][1] = 1 / tanHalf;
  // Indices are column, then row. With near 1 and far 3 this is -2 and m[3][2] is -3, so z = -1
  // maps to depth -1 and z = -3 to 3 / 3 = 1.
  m[2][2] = -(farZ + nearZ) / (farZ - nearZ);
  m[2][3] = -1;
  m[3][2] = -(2 * farZ * nearZ) / (farZ - nearZ);
  return m;
}

}  // namespace engine::PortableGlm
