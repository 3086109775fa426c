#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A horizontal value picker: pressing or dragging sets the value from the pointer's place
// along the slider's rectangle. The fill rectangle's right anchor and the handle's anchors
// follow the value.
class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  static void reflect(Reflector& r) {
    Selectable::reflect(r);
    r.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect);
  }

  // Clamped to [minValue, maxValue] (and rounded with wholeNumbers).
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;

  void OnPointerDown(glm::vec2 screen) override { OnDrag(screen); }
  void OnDrag(glm::vec2 screen) override;

 protected:
  void UpdateVisuals() override;
};

}  // namespace engine
