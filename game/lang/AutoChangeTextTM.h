#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/text/TextMesh.h"
#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

// Shows the current language's text of `id_text` on a text-mesh label in the scene, in the
// language's text-mesh font (the label's own font in the default language).
class AutoChangeTextTM : public engine::Component {
 public:
  std::string id_text;
  std::string df_font;  // the label's own font, taken on the first frame

  static void reflect(engine::Reflector& r) { r.field("id_text", &AutoChangeTextTM::id_text); }

  void Start() override;
  void OnDestroy() override;
  void ChangeFont();

 private:
  engine::Ref<engine::TextMesh> _label;
  MulticastDelegate<>::Token _subscription = 0;
};

}  // namespace kelvora
