#include "game/screens/PanelShop.h"

#include "engine/scene/GameObject.h"
#include "game/screens/CanvasManager.h"

namespace kelvora {

ENGINE_COMPONENT(PanelShop);

void PanelShop::Bind() {
  if (_bound) return;
  _bound = true;
  if (btnClose) btnClose->onClick.AddListener([this] { OnClose(); });
}

void PanelShop::OnShow() {
  Bind();
  gameObject()->SetActive(true);
  if (CanvasManager* holder = CanvasManager::ins.get(); holder && holder->panelHome) holder->panelHome->SetActive(false);
}

void PanelShop::OnClose() {
  gameObject()->SetActive(false);
  if (CanvasManager* holder = CanvasManager::ins.get(); holder && holder->panelHome) holder->panelHome->SetActive(true);
}

}  // namespace kelvora
