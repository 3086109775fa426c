#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace kelvora {

// A close button: a click on `button` (the Button on this object when unset) hides `target`.
class HideOnClick : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> target;

  static void reflect(engine::Reflector& r) {
    r.field("button", &HideOnClick::button).field("target", &HideOnClick::target);
  }

  void Awake() override;
};

}  // namespace kelvora
