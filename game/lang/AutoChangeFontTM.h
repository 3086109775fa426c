#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/text/TextMesh.h"
#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

// Puts a text-mesh label whose text comes from elsewhere (a racer's name) in the current
// language's text-mesh font. Unlike the other labels, a text-mesh font given for the default
// language wins over the label's own font too.
class AutoChangeFontTM : public engine::Component {
 public:
  std::string df_font;  // the label's own font, taken on the first frame

  void Start() override;
  void OnDestroy() override;
  void ChangeFont();

 private:
  engine::Ref<engine::TextMesh> _label;
  MulticastDelegate<>::Token _subscription = 0;
};

}  // namespace kelvora
