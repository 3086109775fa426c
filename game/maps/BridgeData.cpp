/*
 * Finds crossing templates by kind with a linear scan; the first matching row wins, so a later
 * duplicate is ignored.
 */
#include "game/maps/BridgeData.h"

namespace kelvora {

ENGINE_COMPONENT(BridgeData);

const BridgeRegister* BridgeData::Find(BridgeType type) const {
  for (const BridgeRegister& row : data)
    if (row.type == type) return &row;
  return nullptr;
}

const engine::Template* BridgeData::GetBridge(BridgeType type) const {
  const BridgeRegister* row = Find(type);
  return row ? row->obj.get() : nullptr;
}

}  // namespace kelvora
