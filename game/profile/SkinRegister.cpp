/*
 * Finds a skin's row by scanning the authored list in order, and at wake-up tallies rows per skin
 * to report duplicates.
 */
#include "game/profile/SkinRegister.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace kelvora {

ENGINE_COMPONENT(SkinRegister);

const SkinInfo* SkinRegister::Find(PlayerSkin id) const {
  for (const SkinInfo& info : listSkin)
    if (info.id == id) return &info;
  return nullptr;
}

void SkinRegister::Awake() {
  std::array<int, kPlayerSkinCount> rows{};
  for (const SkinInfo& info : listSkin) {
    const int v = int(info.id);
    // Testing for exactly 2 logs once per skin, even with three rows. The range test keeps the
    // index inside `rows`.
    if (v >= 0 && v < kPlayerSkinCount && ++rows[size_t(v)] == 2)
      engine::Log::Error("SkinRegister '" + name() + "': listSkin has more than one row for Skin_" + std::to_string(v) +
                         "; only the first is used, and the all-owned test counts rows");
  }
}

}  // namespace kelvora
