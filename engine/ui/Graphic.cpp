/*
 * Multiplies a base colour by the tint, clamping only the passed opacity to 0..1.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

glm::vec4 Graphic::VertexColor(const Color& base, float alpha) const {
  return {base.r * _tint.r, base.g * _tint.g, base.b * _tint.b, base.a * _tint.a * std::clamp(alpha, 0.0f, 1.0f)};
}

}  // namespace engine
