#pragma once
#include <glm/glm.hpp>

namespace engine {

class Camera;

// Light, sky and fog of the scene for one frame, resolved from its Light and Sky components.
// Colours are display colours; sunDirection is the way the light travels (unit length).
struct SceneLighting {
  glm::vec3 sunDirection{0.35f, -0.8f, 0.45f};
  glm::vec3 sunColor{1.0f, 0.97f, 0.9f};
  glm::vec3 skyAmbient{0.62f, 0.70f, 0.86f};
  glm::vec3 groundAmbient{0.50f, 0.45f, 0.42f};
  glm::vec3 skyTop{0.36f, 0.62f, 0.98f};
  glm::vec3 skyHorizon{0.80f, 0.92f, 1.0f};
  glm::vec3 skyGround{0.62f, 0.78f, 0.92f};
  bool fog = true;
  float fogStart = 40;
  float fogEnd = 220;
  float sunGlow = 0.35f;
};

// One camera's view of the frame, handed to every pass that draws into it. Matrices are in
// OpenGL's conventions (right-handed eye space, clip depth -1..1); positions are world metres.
struct RenderView {
  const Camera* camera = nullptr;
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::mat4 viewProjection{1};
  glm::vec3 cameraPosition{0};
  glm::vec3 cameraForward{0, 0, 1};
  glm::ivec4 viewport{0};  // x, y (from the bottom), width, height in framebuffer pixels
  float time = 0;          // seconds of real time, for animated surfaces
  const SceneLighting* lighting = nullptr;
};

}  // namespace engine
