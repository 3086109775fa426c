/*
 * Fits the camera's viewport and field of view to the current screen size. Awake works out the
 * ratios, saves the camera's authored settings and runs the first Fit, and LateUpdate repeats it
 * once the size differs from the last one fitted. Each fit starts from the saved settings, not
 * from the camera's current ones, so repeated resizes do not compound.
 */
#include "game/support/CameraAuto.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(CameraAuto);

glm::vec4 CameraAuto::FitViewport(float screenRatio, float referRatio, const glm::vec4& current) {
  if (!(screenRatio < 0.5f) || referRatio <= 0) return current;
  // A 1080 x 2400 screen has ratio 0.45; against a reference of 0.5, r is 0.9 and the band runs
  // from 0.05 to 0.95 of the height.
  const float r = screenRatio / referRatio;
  return {0, (1 - r) * 0.5f, 1, r};
}

float CameraAuto::FitFieldOfView(float authored, float aspect, float width, float distance) {
  // Negated comparisons also catch NaN, which would pass a plain <= 0 test.
  if (!(width > 0) || !(distance > 0) || !(aspect > 0)) return authored;
  // Half the width over the aspect is half the height, whose angle is then doubled: width 22,
  // aspect 2 and distance 11 give 2 * atan(0.5), about 53 degrees.
  const float fitted = glm::degrees(2 * engine::PortableMath::Atan(width / (2 * distance * aspect)));
  return std::min(authored, fitted);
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
  ratio1 = height > 0 ? float(engine::Input::screenWidth()) / float(height) : ratio;

  const float w = referWidth * defaultOrthoSize / referHeight;
  const float o = camera ? camera->orthographicSize : defaultOrthoSize;
  gameView = {-w, -o, 2 * w, 2 * o};

  if (!camera) {
    engine::Log::Warning("CameraAuto on '" + gameObject()->name() + "': no camera to fit");
    return;
  }
  _authoredFov = camera->fieldOfView;
  _authoredViewport = camera->viewport;
  Fit();
}

void CameraAuto::LateUpdate() {
  if (engine::Input::screenWidth() != _fittedWidth || engine::Input::screenHeight() != _fittedHeight) Fit();
}

void CameraAuto::Fit() {
  engine::Camera* camera = cameraGameplay.get();
  if (!camera) return;
  _fittedWidth = engine::Input::screenWidth();
  _fittedHeight = engine::Input::screenHeight();
  ratio1 = _fittedHeight > 0 ? float(_fittedWidth) / float(_fittedHeight) : ratio;
  camera->viewport = FitViewport(ratio1, ratio, _authoredViewport);
  if (camera->orthographic) return;
  const float distance = fitDistance > 0 ? fitDistance : glm::length(camera->transform()->localPosition());
  camera->fieldOfView = FitFieldOfView(_authoredFov, camera->aspect(_fittedWidth, _fittedHeight), fitWidth, distance);
}

}  // namespace kelvora
