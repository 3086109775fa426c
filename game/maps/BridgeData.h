#pragma once
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include "game/maps/BridgeRegister.h"

namespace kelvora {

// The crossing registry: which template is laid out for each kind. It is authored as the root
// component of a registry template (assets/templates/registries/BridgeData.json) that map
// builders name, and is read straight from that template; it has no behaviour of its own.
class BridgeData : public engine::Component {
 public:
  std::vector<BridgeRegister> data;

  static void reflect(engine::Reflector& r) { r.field("data", &BridgeData::data); }

  // The template of the first row of that kind, or null when no row has it (or its file does
  // not load; the loader has said why).
  const engine::Template* GetBridge(BridgeType type) const;
  // The row of that kind, or null.
  const BridgeRegister* Find(BridgeType type) const;
};

}  // namespace kelvora
