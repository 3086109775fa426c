/*
 * Registers Light as a component and binds four of its fields to names for reflection.
 */
#include "engine/render/Light.h"

namespace engine {

ENGINE_COMPONENT(Light);

void Light::reflect(Reflector& r) {
  r.field("color", &Light::color);
  r.field("intensity", &Light::intensity);
  r.field("ambient", &Light::ambient);
  r.field("groundAmbient", &Light::groundAmbient);
}

}  // namespace engine
