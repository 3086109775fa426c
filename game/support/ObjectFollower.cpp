/*
 * Copies the target's world position in LateUpdate; without a target the object stays put.
 */
#include "game/support/ObjectFollower.h"

namespace kelvora {

ENGINE_COMPONENT(ObjectFollower);

void ObjectFollower::LateUpdate() {
  if (engine::Transform* target = transFollower.get()) transform()->setPosition(target->position());
}

}  // namespace kelvora
