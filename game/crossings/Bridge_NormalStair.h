#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "game/crossings/Bridge_Normal.h"

namespace kelvora {

// A snow-filled stair: filled like the plain kind, and the steps (listCube, inactive in the
// template) appear one by one as the deck's tip passes them. They never hide again.
class Bridge_NormalStair : public Bridge_Normal {
 public:
  std::vector<engine::Ref<engine::GameObject>> listCube;
  // A marker that moves with the deck's tip (a child of the deck at its far end).
  engine::Ref<engine::Transform> trigger;

  static void reflect(engine::Reflector& r);

 protected:
  // Every frame while the lane's racer is on it, paid or not: each step at most 0.5 m ahead
  // of the tip shows.
  void AfterFill(CharacterBase& racer) override;
};

}  // namespace kelvora
