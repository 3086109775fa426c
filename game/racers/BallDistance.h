#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// Keeps a bigger ball further ahead: every frame it puts its own node at local (0, 0, a), with
// a = 0.35 while the node's local scale x is at most 1 and growing linearly to 0.65 at scale 10
// (a = 0.35 + 0.3 * (scale - 1) / 9). Put it on a node whose uniform scale is the ball size and
// whose local position nothing else drives.
class BallDistance : public engine::Component {
 public:
  static void reflect(engine::Reflector&) {}

  void Update() override;

  // The offset for a ball of that scale.
  static float DistanceFor(float scale);
};

}  // namespace kelvora
