#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

// Puts an interface label whose text comes from elsewhere (a level number, a typed name) in the
// current language's font; the label's own font in the default language.
class AutoChangeFont : public engine::Component {
 public:
  std::string df_font;  // the label's own font, taken on the first frame

  void Start() override;
  void OnDestroy() override;
  void ChangeFont();

 private:
  engine::Ref<engine::Text> _label;
  MulticastDelegate<>::Token _subscription = 0;
};

}  // namespace kelvora
