#include "engine/physics/Ray.h"

#include <cmath>

#include "engine/core/PortableMath.h"

namespace engine {

Ray ScreenPointToRay(const CameraView& camera, const glm::vec2& screenPoint, const glm::vec2& screenSize) {
  // Normalised device coordinates in [-1, 1] with y up, then the direction through that point
  // in camera space (+z forward, +y up, +x right).
  const glm::vec2 size = glm::max(screenSize, glm::vec2(1));
  const glm::vec2 ndc(screenPoint.x / size.x * 2.0f - 1.0f, 1.0f - screenPoint.y / size.y * 2.0f);
  const float tanHalf = PortableMath::Tan(glm::radians(camera.fovY) * 0.5f);
  const glm::vec3 throughPlane(ndc.x * tanHalf * camera.aspect, ndc.y * tanHalf, 1);  // at z = 1
  Ray ray;
  ray.origin = camera.position + camera.rotation * (throughPlane * camera.near);
  ray.direction = glm::normalize(camera.rotation * throughPlane);
  return ray;
}

}  // namespace engine
