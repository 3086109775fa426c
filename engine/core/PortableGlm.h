#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// GLM's routines that take sines and cosines, on engine::PortableMath instead of the C library,
// so rotations and projections come out the same on every platform. Same conventions and results
// as the GLM routine named beside each (apart from its trigonometry's last bit).
namespace engine::PortableGlm {

// glm::angleAxis: a rotation of `radians` about the unit `axis`.
glm::quat AngleAxis(float radians, const glm::vec3& axis);
// glm::slerp: the shorter way from a to b, t in [0, 1]; nearly equal ends are mixed linearly.
// sin(angle) is taken as sqrt(1 - cos²), which may differ from GLM's in the last bit.
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
// glm::eulerAngles: (pitch, yaw, roll) in radians.
glm::vec3 EulerAngles(const glm::quat& q);
// glm::perspective: right-handed, depth -1..1; the vertical field of view in radians.
glm::mat4 Perspective(float fovY, float aspect, float nearZ, float farZ);

}  // namespace engine::PortableGlm
