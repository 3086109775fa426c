#pragma once
#include <string_view>

#include "engine/core/Trace.h"

#include "game/profile/PlayerSkin.h"

namespace kelvora {

// The trace's `shop` record: what the skin shop (or the end-of-level offer) did, and with which
// skin.
inline void TraceShop(std::string_view action, PlayerSkin skin) {
  if (auto r = engine::Trace::Begin("shop"))
    r.Str("action", action).Str("skin", engine::EnumNames<PlayerSkin>::names[size_t(skin)]);
}

}  // namespace kelvora
