/*
 * Computes the scale and root placement that map a canvas's layout units to screen pixels, and
 * registers the canvas with the UI system while enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

float Canvas::scaleFactor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  // Averaging logarithms keeps the blend symmetric: width ratio 2, height ratio 1 and match 0.5
  // give 2^0.5, about 1.41, where a plain average would give 1.5.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

UiPlacement Canvas::RootPlacement(glm::vec2 screen) const {
  const float s = scaleFactor(screen);
  UiPlacement p;
  // Dividing by the scale here cancels the multiplication in toScreen, so the rectangle covers the
  // screen exactly.
  p.rect = {{0, 0}, screen / s};
  // Layout space is y up from the bottom-left; the screen is y down from the top-left.
  p.toScreen = glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, -s, 0), glm::vec3(0, screen.y, 1));
  return p;
}

bool Canvas::isRoot() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::OnEnable() {
  if (auto* ui = UiSystem::Current()) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
  if (auto* ui = UiSystem::Current()) ui->UnregisterCanvas(this);
}

}  // namespace engine
