#include "game/maps/ConnectorManager.h"

namespace kelvora {

ENGINE_COMPONENT(ConnectorManager);

Bridge* ConnectorManager::GetConnector(int stage, int id) const {
  if (stage < 0 || stage >= int(connectorStage.size())) return nullptr;
  const auto& lanes = connectorStage[size_t(stage)].listConnector;
  for (const auto& bridge : lanes) {
    // The list is filled in lane order, so this is also entry `id` of the list; returning the
    // match itself stays right when a lane is missing (a template without a Bridge component).
    if (bridge && bridge->idCharacter == id) return bridge.get();
  }
  return nullptr;
}

}  // namespace kelvora
