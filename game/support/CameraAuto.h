#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace kelvora {

// Fits the gameplay camera to the screen's shape: on a screen narrower than 1 : 2 the camera
// draws into a band centred vertically, so the view keeps the width it was made for. On a wide
// screen (a desktop window, a phone on its side) a perspective camera narrows its field of view
// until it shows fitWidth metres across at fitDistance: the lanes fill the width instead of a
// strip in the middle with tiny racers. Its authored field of view is the widest it ever gets,
// so a portrait phone sees what the scene was made for. Fitted again when the screen changes.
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
  // Metres the view keeps across on a wide screen: the four lanes with their crossings and a
  // little island beside them. 0 turns the fit off.
  float fitWidth = 22;
  // Metres from the camera to where that width is measured; 0: the camera's distance from its
  // parent (the rig that follows the player), which is where the camera looks.
  float fitDistance = 0;

  static void reflect(engine::Reflector& r) {
    r.field("cameraGameplay", &CameraAuto::cameraGameplay);
    r.field("defaultOrthoSize", &CameraAuto::defaultOrthoSize);
    r.field("referHeight", &CameraAuto::referHeight);
    r.field("referWidth", &CameraAuto::referWidth);
    r.field("ratio", &CameraAuto::ratio);
    r.field("ratio1", &CameraAuto::ratio1);
    r.field("fitWidth", &CameraAuto::fitWidth);
    r.field("fitDistance", &CameraAuto::fitDistance);
  }

  void Awake() override;
  // Fits again when the screen's size changed (a window resized or turned).
  void LateUpdate() override;

  // The viewport (x, y, width, height as screen fractions) for a screen of width / height
  // `screenRatio` when the view was made for `referRatio`; `current` when the screen is not
  // narrower than 1 : 2.
  static glm::vec4 FitViewport(float screenRatio, float referRatio, const glm::vec4& current);
  // The vertical field of view, degrees, that shows `width` metres across at `distance` on a
  // view of width / height `aspect`; never more than `authored`.
  static float FitFieldOfView(float authored, float aspect, float width, float distance);

 private:
  void Fit();
  float _authoredFov = 0;
  glm::vec4 _authoredViewport{0, 0, 1, 1};
  int _fittedWidth = -1, _fittedHeight = -1;
};

}  // namespace kelvora
