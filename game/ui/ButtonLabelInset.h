#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace kelvora {

// Keeps a button's label clear of the button's edge: on creation it insets the label's
// rectangle (stretched over the button) by at least minPadding, and by half the corner radius
// where the ends are rounded, so a long word in any language shrinks before its letters reach
// the curve. One button template serves pills, squares and circles, so the inset follows the
// radius each instance gives its picture.
class ButtonLabelInset : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> label;
  float minPadding = 14;
  float roundEndShare = 0.5f;
  float verticalPadding = 18;

  static void reflect(engine::Reflector& r) {
    r.field("label", &ButtonLabelInset::label)
        .field("minPadding", &ButtonLabelInset::minPadding)
        .field("roundEndShare", &ButtonLabelInset::roundEndShare)
        .field("verticalPadding", &ButtonLabelInset::verticalPadding);
  }

  void Awake() override;
};

}  // namespace kelvora
