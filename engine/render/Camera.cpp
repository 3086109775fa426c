/*
 * Picks the main camera and converts between world space, the camera's viewport and top-left
 * screen pixels. The matrices are computed afresh from the transform and the fields on each call,
 * so nothing needs refreshing after a change. WorldToScreenPoint and ScreenPointToRay use the same
 * matrices and aspect, which keeps a projected point and the ray back through it in agreement.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "engine/core/PortableGlm.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

ENGINE_COMPONENT(Camera);

void Camera::reflect(Reflector& r) {
  r.field("fieldOfView", &Camera::fieldOfView);
  r.field("nearClip", &Camera::nearClip);
  r.field("farClip", &Camera::farClip);
  r.field("orthographic", &Camera::orthographic);
  r.field("orthographicSize", &Camera::orthographicSize);
  r.field("depth", &Camera::depth);
  r.field("clearFlags", &Camera::clearFlags);
  r.field("backgroundColor", &Camera::backgroundColor);
  r.field("viewport", &Camera::viewport);
}

Camera* Camera::main() {
  World* world = World::Current();
  if (!world) return nullptr;
  Camera* best = nullptr;
  // A tagged camera ends the search at once, while the best untagged one has to wait for the end
  // of the loop. On equal depth the strict comparison keeps the one met first.
  for (Component* c : world->components()) {
    auto* cam = dynamic_cast<Camera*>(c);
    if (!cam || !cam->isActiveAndEnabled() || cam->gameObject()->sceneIndex() < 0) continue;
    if (cam->gameObject()->CompareTag("MainCamera")) return cam;
    if (!best || cam->depth < best->depth) best = cam;
  }
  return best;
}

glm::mat4 Camera::viewMatrix() const {
  const Transform* t = transform();
  // Only position and rotation are used, so scaling the camera's object does not stretch the view.
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
  // A point 5 m ahead has z = +5 in the camera's own frame and -5 after the mirroring, which is
  // why callers read the distance as -eye.z.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // A near plane at 0 would make the perspective depth mapping degenerate, and a far plane level
  // with the near one would divide by zero.
  const float nearZ = std::max(nearClip, 0.001f);
  const float farZ = std::max(farClip, nearZ + 0.01f);
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearZ, farZ);
  }
  return PortableGlm::Perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearZ, farZ);
}

float Camera::aspect(int screenWidth, int screenHeight) const {
  const float w = float(screenWidth) * viewport.z, h = float(screenHeight) * viewport.w;
  // An empty viewport or screen yields 1 rather than a division by zero.
  return h > 0 && w > 0 ? w / h : 1.0f;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const int sw = Input::screenWidth(), sh = Input::screenHeight();
  const glm::vec4 eye = viewMatrix() * glm::vec4(world, 1);
  const glm::vec4 clip = projectionMatrix(aspect(sw, sh)) * eye;
  // In perspective, w shrinks to 0 in the plane through the camera, where a point has no place on
  // the screen.
  if (std::abs(clip.w) < 1e-6f) return {0, 0, -eye.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Normalised device coordinates to this camera's viewport, then to top-left pixels.
  const float x = (viewport.x + (ndc.x * 0.5f + 0.5f) * viewport.z) * float(sw);
  const float yUp = (viewport.y + (ndc.y * 0.5f + 0.5f) * viewport.w) * float(sh);
  // On a full viewport 1080 pixels high, ndc.y = 0.5 gives yUp = 810 and so a returned y of 270.
  return {x, float(sh) - yUp, -eye.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const int sw = Input::screenWidth(), sh = Input::screenHeight();
  const float fx = screen.x / float(sw), fyUp = 1.0f - screen.y / float(sh);
  const glm::vec2 ndc((fx - viewport.x) / std::max(viewport.z, 1e-6f) * 2 - 1,
                      (fyUp - viewport.y) / std::max(viewport.w, 1e-6f) * 2 - 1);
  const glm::mat4 inv = glm::inverse(projectionMatrix(aspect(sw, sh)) * viewMatrix());
  // The same pixel is unprojected on the near plane (z = -1) and the far plane (z = 1). The line
  // between the two is right for perspective and orthographic views alike.
  glm::vec4 a = inv * glm::vec4(ndc, -1, 1), b = inv * glm::vec4(ndc, 1, 1);
  glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

CameraView Camera::cameraView(int screenWidth, int screenHeight) const {
  CameraView v;
  v.position = transform()->position();
  v.rotation = transform()->rotation();
  v.fovY = fieldOfView;
  v.aspect = aspect(screenWidth, screenHeight);
  v.near = nearClip;
  v.far = farClip;
  return v;
}

}  // namespace engine
