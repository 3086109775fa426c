#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

// Shows the current language's text of `id_text` in an interface label, in the language's font
// (the label's own font in the default language). The label is `target` when set (a button's
// child label, so each use of the button template names its own text), else the Text on this
// object.
class AutoChangeText : public engine::Component {
 public:
  std::string id_text;
  engine::Ref<engine::Text> target;
  std::string df_font;  // the label's own font, taken on the first frame

  static void reflect(engine::Reflector& r) {
    r.field("id_text", &AutoChangeText::id_text).field("target", &AutoChangeText::target);
  }

  void Start() override;
  void OnDestroy() override;
  void ChangeFont();

 private:
  engine::Ref<engine::Text> _label;
  MulticastDelegate<>::Token _subscription = 0;
};

}  // namespace kelvora
