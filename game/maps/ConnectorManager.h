#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/maps/ConnectorRegister.h"

namespace kelvora {

// The registry of the crossings that leave each island, filled by the map builder: entry k
// holds the connector crossings leaving island k (stage k). Racers find the crossing of their
// own lane out of their island here. It must not sit below a map builder, which clears its
// children when it lays a map out.
class ConnectorManager : public engine::Component {
 public:
  // The live registry; set at creation, false once that instance is gone.
  static inline engine::Ref<ConnectorManager> ins;

  std::vector<ConnectorRegister> connectorStage;

  static void reflect(engine::Reflector& r) { r.field("connectorStage", &ConnectorManager::connectorStage); }

  void Awake() override { ins = this; }

  // The crossing of lane `id` leaving island `stage`, or null: past the last gap (at the end
  // island), for a lane without one, or for a gap whose kind had no template.
  Bridge* GetConnector(int stage, int id) const;
};

}  // namespace kelvora
