#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A half line: origin and unit direction (world space).
struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// What a ray from the screen needs to know of a camera. The renderer owns the camera
// component; it hands this plain record over (and so can a headless test).
struct CameraView {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};  // the camera looks along rotation * +z, up is rotation * +y
  float fovY = 60;                 // vertical field of view, degrees
  float aspect = 9.0f / 16.0f;     // width / height
  float near = 0.3f;               // metres
  float far = 1000;                // metres
};

// The ray from the camera through a screen point, starting on the near plane. `screenPoint`
// is in pixels with the origin at the top-left corner and y down, as Input reports pointers.
Ray ScreenPointToRay(const CameraView& camera, const glm::vec2& screenPoint, const glm::vec2& screenSize);

}  // namespace engine
