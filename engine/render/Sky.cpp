/*
 * Registers the sky component and ties each of its data fields to a name, so reflection can reach
 * them by string.
 */
#include "engine/render/Sky.h"

namespace engine {

ENGINE_COMPONENT(Sky);

void Sky::reflect(Reflector& r) {
  r.field("material", &Sky::material);
  r.field("topColor", &Sky::topColor);
  r.field("horizonColor", &Sky::horizonColor);
  r.field("groundColor", &Sky::groundColor);
  r.field("fog", &Sky::fog);
  r.field("fogStart", &Sky::fogStart);
  r.field("fogEnd", &Sky::fogEnd);
  r.field("sunGlow", &Sky::sunGlow);
}

}  // namespace engine
