#include "game/racers/BallDistance.h"

#include "engine/scene/Transform.h"

namespace kelvora {

ENGINE_COMPONENT(BallDistance);

namespace {
constexpr float kNearest = 0.35f;  // metres ahead for a ball of scale 1 or less
constexpr float kExtra = 0.3f;     // added over scales 1 to 10
}  // namespace

float BallDistance::DistanceFor(float scale) {
  if (scale <= 1) return kNearest;
  return kNearest + kExtra * (scale - 1) / 9;
}

void BallDistance::Update() {
  engine::Transform* t = transform();
  t->setLocalPosition({0, 0, DistanceFor(t->localScale().x)});
}

}  // namespace kelvora
