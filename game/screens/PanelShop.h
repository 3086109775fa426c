#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace kelvora {

// The skin shop, as far as the home screen needs it: OnShow opens it in place of the home
// screen and its close button returns there. The skin cells and unlocks come with the shop.
class PanelShop : public engine::Component {
 public:
  engine::Ref<engine::Button> btnClose;

  static void reflect(engine::Reflector& r) { r.field("btnClose", &PanelShop::btnClose); }

  void OnShow();
  void OnClose();

 private:
  void Bind();
  bool _bound = false;
};

}  // namespace kelvora
