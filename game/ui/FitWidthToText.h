#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace kelvora {

// A badge as wide as its word: keeps its own rectangle (pinned, not stretched) the width of its
// label's text at the label's font size plus padding on both sides, never under minWidth. The
// AD tags say "AD" in one language and "РЕКЛАМА" in another; a fixed tag would shrink the long
// words until they cannot be read. Set the pivot's x to where the badge should grow from.
class FitWidthToText : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  float padding = 16;   // reference pixels each side
  float minWidth = 96;  // reference pixels

  static void reflect(engine::Reflector& r) {
    r.field("label", &FitWidthToText::label)
        .field("padding", &FitWidthToText::padding)
        .field("minWidth", &FitWidthToText::minWidth);
  }

  // Measures again only when the label's text changed (the language sets it once).
  void LateUpdate() override;

 private:
  std::string _measured;
  bool _done = false;
};

}  // namespace kelvora
