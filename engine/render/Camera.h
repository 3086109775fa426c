#pragma once
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/physics/Ray.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

// What a camera paints before drawing its objects.
enum class CameraClear : uint8_t {
  Sky,         // the scene's sky gradient (Sky component, or a default fair-weather sky)
  SolidColor,  // backgroundColor
  DepthOnly,   // keeps what cameras of lower depth drew, clears depth (overlays)
  Nothing,
};

// A view into the world from its object's transform, looking along the object's forward (+z).
// Cameras draw in increasing `depth` into their viewport rectangle of the screen.
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees (perspective)
  float nearClip = 0.3f;   // metres
  float farClip = 500;     // metres
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in metres (orthographic)
  int depth = 0;               // draw order among cameras, lower first
  CameraClear clearFlags = CameraClear::Sky;
  Color backgroundColor{0.55f, 0.78f, 0.98f, 1};
  glm::vec4 viewport{0, 0, 1, 1};  // x, y (from the bottom), width, height as screen fractions

  static void reflect(Reflector& r);

  // The camera tagged "MainCamera", else the enabled camera of lowest depth; null when none.
  static Camera* main();

  // World to OpenGL eye space: the engine's left-handed frame (+z forward) mirrored on z into
  // OpenGL's right-handed one (looking down -z).
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  // Width over height of this camera's viewport on a screen of the given size.
  float aspect(int screenWidth, int screenHeight) const;

  // Screen pixels here use the origin at the top-left, y down, as Input does, and the screen
  // size is Input's. WorldToScreenPoint's z is the distance in front of the camera (negative:
  // behind). The ray starts on the near plane and honours the viewport and orthographic views.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  // The plain record physics takes for its own screen rays (perspective only).
  CameraView cameraView(int screenWidth, int screenHeight) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClear, "Sky", "SolidColor", "DepthOnly", "Nothing");
