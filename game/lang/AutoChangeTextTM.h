#pragma once
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/text/TextMesh.h"

#include "game/lang/LanguageLabel.h"

namespace kelvora {

// Shows the current language's text of `id_text` on a text-mesh label in the scene, in the
// language's text-mesh font (the label's own font in the default language).
class AutoChangeTextTM : public LanguageLabel<engine::TextMesh> {
 public:
  std::string id_text;

  static void reflect(engine::Reflector& r) { r.field("id_text", &AutoChangeTextTM::id_text); }

 protected:
  const std::string* TextId() const override { return &id_text; }
};

}  // namespace kelvora
