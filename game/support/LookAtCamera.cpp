#include "game/support/LookAtCamera.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Transform.h"

namespace kelvora {

ENGINE_COMPONENT(LookAtCamera);

void LookAtCamera::Update() { transform()->setRotation(engine::EulerToQuat({kPitch, 0, 0})); }

}  // namespace kelvora
