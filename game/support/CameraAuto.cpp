/*
 * Fits the gameplay camera to the screen once, in Awake, by comparing the screen's shape with the
 * reference shape. Awake works out both ratios, publishes gameView and hands the ratios to
 * FitViewport, whose result becomes the camera's viewport.
 */
#include "game/support/CameraAuto.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(CameraAuto);

glm::vec4 CameraAuto::FitViewport(float screenRatio, float referRatio, const glm::vec4& current) {
  if (!(screenRatio < 0.5f) || referRatio <= 0) return current;
  // For example, a 0.45 screen against a 0.5 reference gives r = 0.9, so the band is {0, 0.05, 1,
  // 0.9}.
  const float r = screenRatio / referRatio;
  return {0, (1 - r) * 0.5f, 1, r};
}

void CameraAuto::Awake() {
  if (!cameraGameplay) cameraGameplay = GetComponent<engine::Camera>();
  engine::Camera* camera = cameraGameplay.get();
  if (referHeight <= 0) {
    engine::Log::Error("CameraAuto on '" + gameObject()->name() + "': referHeight must be above 0; using 1024");
    referHeight = 1024;
  }
  ratio = referWidth / referHeight;
  const int height = engine::Input::screenHeight();
  // A screen height of 0 falls back to the reference ratio, avoiding a division by zero.
  ratio1 = height > 0 ? float(engine::Input::screenWidth()) / float(height) : ratio;

  const float w = referWidth * defaultOrthoSize / referHeight;
  const float o = camera ? camera->orthographicSize : defaultOrthoSize;
  // Written before the camera check, so gameView is filled even when there is no camera.
  gameView = {-w, -o, 2 * w, 2 * o};

  if (!camera) {
    engine::Log::Warning("CameraAuto on '" + gameObject()->name() + "': no camera to fit");
    return;
  }
  camera->viewport = FitViewport(ratio1, ratio, camera->viewport);
}

}  // namespace kelvora
