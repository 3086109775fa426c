#include "game/crossings/Bridge_NormalStair.h"

namespace kelvora {

ENGINE_COMPONENT(Bridge_NormalStair);

namespace {
// A step shows once the tip is this close behind it.
constexpr float kStepReveal = 0.5f;
}  // namespace

void Bridge_NormalStair::reflect(engine::Reflector& r) {
  Bridge_Normal::reflect(r);
  r.field("listCube", &Bridge_NormalStair::listCube);
  r.field("trigger", &Bridge_NormalStair::trigger);
}

void Bridge_NormalStair::AfterFill(CharacterBase& racer) {
  if (!trigger) return;
  const float tip = trigger->position().z;
  for (auto& cube : listCube)
    if (cube && !cube->activeSelf() && cube->transform()->position().z <= tip + kStepReveal) cube->SetActive(true);
}

}  // namespace kelvora
