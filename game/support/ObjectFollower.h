#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace kelvora {

// Keeps its object at the world position of another (a camera rig on the player). It follows
// after every Update, so the rig sees where the followed object went this frame.
class ObjectFollower : public engine::Component {
 public:
  // The object followed, or none.
  engine::Ref<engine::Transform> transFollower;

  static void reflect(engine::Reflector& r) { r.field("transFollower", &ObjectFollower::transFollower); }

  void LateUpdate() override;
};

}  // namespace kelvora
