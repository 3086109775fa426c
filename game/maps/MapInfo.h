#pragma once
#include "engine/reflect/Reflect.h"

#include "game/crossings/BridgeType.h"
#include "game/maps/MapElementType.h"

namespace kelvora {

// One entry of a map plan. typeBridge is read for Bridge entries, and on the entry after an
// island to decide whether that island shows its booster.
struct MapInfo {
  MapElementType typeElement = MapElementType::Island;
  BridgeType typeBridge = BridgeType::Normal;

  static void reflect(engine::Reflector& r) {
    r.field("typeElement", &MapInfo::typeElement);
    r.field("typeBridge", &MapInfo::typeBridge);
  }
};

}  // namespace kelvora
