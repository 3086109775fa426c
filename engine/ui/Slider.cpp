/*
 * Converts between pointer position, value and the anchors of the fill and handle. A drag becomes
 * a fraction of the width, then a value passed through SetValue, which moves the visuals before
 * telling listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(Slider);

void Slider::SetValue(float v, bool notify) {
  // std::clamp needs ordered bounds, and minValue may be the larger one.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value;
  value = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. A reversed range still works: value 2.5 from 10 to 0 gives -7.5 / -10
  // = 0.75.
  if (maxValue == minValue) return 0;
  return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnDrag(glm::vec2 screen) {
  UiSystem* ui = UiSystem::Current();
  UiPlacement at;
  if (!ui || !ui->Locate(*gameObject(), at) || at.rect.size.x <= 0) return;
  const float t = std::clamp((at.FromScreen(screen).x - at.rect.min.x) / at.rect.size.x, 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) f->anchorMax.x = t;
  if (RectTransform* h = handleRect.get()) h->anchorMin.x = h->anchorMax.x = t;
}

}  // namespace engine
