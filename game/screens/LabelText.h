#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace kelvora {

// Puts the text of label `id` (see Labels) into a Text when the object first becomes active:
// `target`, or the Text on the same object when unset. Templates name labels by id, never by
// their words; a button template keeps its LabelText on the button, so each use of it sets its
// own id.
class LabelText : public engine::Component {
 public:
  std::string id;
  engine::Ref<engine::Text> target;

  static void reflect(engine::Reflector& r) { r.field("id", &LabelText::id).field("target", &LabelText::target); }

  void Awake() override;
};

}  // namespace kelvora
