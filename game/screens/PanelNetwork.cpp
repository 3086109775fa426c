/*
 * Turns a tap on the notice's button into a close request to the screen holder, which is looked up
 * at the tap, not at binding.
 */
#include "game/screens/PanelNetwork.h"

#include "engine/core/Log.h"

#include "game/screens/CanvasManager.h"

namespace kelvora {

ENGINE_COMPONENT(PanelNetwork);

void PanelNetwork::Awake() {
  if (!btnClose) {
    engine::Log::Error("PanelNetwork '" + name() + "': btnClose is not set; the panel cannot be closed");
    return;
  }
  btnClose->onClick.AddListener([] {
    if (CanvasManager* holder = CanvasManager::ins.get()) holder->ClosePanelNetwork();
  });
}

}  // namespace kelvora
