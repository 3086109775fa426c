#include "game/ui/ButtonLabelInset.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace kelvora {

ENGINE_COMPONENT(ButtonLabelInset);

void ButtonLabelInset::Awake() {
  engine::RectTransform* rect = label.get();
  if (!rect) return;
  float radius = 0;
  if (const auto* picture = GetComponent<engine::Image>()) radius = picture->cornerRadius;
  // A pinned button's size is its sizeDelta; the picture never rounds more than half its side.
  if (const auto* own = GetComponent<engine::RectTransform>(); own && own->anchorMin == own->anchorMax)
    radius = std::min(radius, 0.5f * std::min(own->sizeDelta.x, own->sizeDelta.y));
  const float side = std::max(minPadding, roundEndShare * radius);
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {-2 * side, -2 * verticalPadding};
}

}  // namespace kelvora
