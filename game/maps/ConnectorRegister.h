#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include "game/crossings/Bridge.h"

namespace kelvora {

// The connector crossings of one gap, one per lane, in lane order.
struct ConnectorRegister {
  std::vector<engine::Ref<Bridge>> listConnector;

  static void reflect(engine::Reflector& r) { r.field("listConnector", &ConnectorRegister::listConnector); }
};

}  // namespace kelvora
