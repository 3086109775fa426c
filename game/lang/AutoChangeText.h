#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

#include "game/lang/LanguageLabel.h"

namespace kelvora {

// Shows the current language's text of `id_text` in an interface label, in the language's font
// (the label's own font in the default language). The label is `target` when set (a button's
// child label, so each use of the button template names its own text), else the Text on this
// object.
class AutoChangeText : public LanguageLabel<engine::Text> {
 public:
  std::string id_text;
  engine::Ref<engine::Text> target;

  static void reflect(engine::Reflector& r) {
    r.field("id_text", &AutoChangeText::id_text).field("target", &AutoChangeText::target);
  }

 protected:
  engine::Text* FindLabel() override;
  const std::string* TextId() const override { return &id_text; }
};

}  // namespace kelvora
