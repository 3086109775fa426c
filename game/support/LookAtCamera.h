#pragma once
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace kelvora {

// Holds a label at a fixed tilt toward the gameplay camera, whatever its parent does.
class LookAtCamera : public engine::Component {
 public:
  // World rotation kept every frame: pitch in degrees about x, no yaw or roll.
  static constexpr float kPitch = 20.0f;

  void Update() override;

 private:
  // The tilt as a rotation, made once; the label's rotation is written only when it differs,
  // so a still label does not dirty its transform every frame.
  glm::quat _facing{1, 0, 0, 0};
  bool _facingMade = false;
};

}  // namespace kelvora
