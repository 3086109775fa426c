#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace kelvora {

// Fits the gameplay camera to the screen's shape at creation: on a screen narrower than 1 : 2
// the camera draws into a band centred vertically, so the view keeps the width it was made for.
class CameraAuto : public engine::Component {
 public:
  // A rectangle in world units: x and y of its lower-left corner, then width and height.
  struct Rect {
    float x, y, width, height;
  };

  // The camera fitted; the one on this object when not set.
  engine::Ref<engine::Camera> cameraGameplay;
  float defaultOrthoSize = 5;
  // The screen size the view was made for, pixels.
  float referHeight = 1024;
  float referWidth = 512;
  // referWidth / referHeight, and the screen's width / height, worked out at creation.
  float ratio = 0.5f;
  float ratio1 = 0.5f;
  // The part of the world the reference screen shows at the camera's orthographic size.
  static inline Rect gameView{0, 0, 0, 0};

  static void reflect(engine::Reflector& r) {
    r.field("cameraGameplay", &CameraAuto::cameraGameplay);
    r.field("defaultOrthoSize", &CameraAuto::defaultOrthoSize);
    r.field("referHeight", &CameraAuto::referHeight);
    r.field("referWidth", &CameraAuto::referWidth);
    r.field("ratio", &CameraAuto::ratio);
    r.field("ratio1", &CameraAuto::ratio1);
  }

  void Awake() override;

  // The viewport (x, y, width, height as screen fractions) for a screen of width / height
  // `screenRatio` when the view was made for `referRatio`; `current` when the screen is not
  // narrower than 1 : 2.
  static glm::vec4 FitViewport(float screenRatio, float referRatio, const glm::vec4& current);
};

}  // namespace kelvora
