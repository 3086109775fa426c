#include "game/support/LookAtCamera.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace kelvora {

ENGINE_COMPONENT(LookAtCamera);

void LookAtCamera::Update() {
  if (!_facingMade) {
    _facing = engine::EulerToQuat({kPitch, 0, 0});
    _facingMade = true;
  }
  // The local rotation setRotation would give (it normalises), compared before it is written.
  engine::Transform* t = transform();
  const engine::Transform* parent = t->parent();
  const glm::quat local = glm::normalize(parent ? glm::inverse(parent->rotation()) * _facing : _facing);
  if (local != t->localRotation()) t->setRotation(_facing);
}

}  // namespace kelvora
