#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace kelvora {

// The panel that tells the player the network is unreachable. Its button asks the screen
// holder to close it (CanvasManager::ClosePanelNetwork), which does nothing while still offline.
class PanelNetwork : public engine::Component {
 public:
  engine::Ref<engine::Button> btnClose;

  static void reflect(engine::Reflector& r) { r.field("btnClose", &PanelNetwork::btnClose); }

  void Awake() override;
};

}  // namespace kelvora
