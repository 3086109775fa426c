#pragma once
#include "engine/scene/Component.h"

namespace kelvora {

// Holds a label at a fixed tilt toward the gameplay camera, whatever its parent does.
class LookAtCamera : public engine::Component {
 public:
  // World rotation kept every frame: pitch in degrees about x, no yaw or roll.
  static constexpr float kPitch = 20.0f;

  void Update() override;
};

}  // namespace kelvora
