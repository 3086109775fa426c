/*
 * Draws one rectangle whose width and right uv edge shrink by the same fraction, so a partly
 * filled picture keeps its proportions.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiDrawBuilder.h"

namespace engine {

ENGINE_COMPONENT(Image);

void Image::Populate(UiDrawBuilder& out, const UiPlacement& at, float alpha) {
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  UiRect shown = at.rect;
  shown.size.x *= fill;
  out.AddRect(at, shown, cornerRadius, VertexColor(color, alpha), picture, {0, 0}, {fill, 1});
}

}  // namespace engine
