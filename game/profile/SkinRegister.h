#pragma once
#include <vector>

#include "engine/scene/Component.h"

#include "game/profile/SkinInfo.h"

namespace kelvora {

// The skin registry: authored as the template SkinRegister (assets/templates/SkinRegister.json)
// and placed under the DataManager's object. One row per skin id; the order of listSkin is the
// order in which skins not yet owned are listed.
class SkinRegister : public engine::Component {
 public:
  std::vector<SkinInfo> listSkin;
  // Coins paid for unlocking a random skin in the shop; the coin button needs more than
  // unlockPrice - 1 coins.
  int unlockPrice = 5000;

  static void reflect(engine::Reflector& r) {
    r.field("listSkin", &SkinRegister::listSkin);
    r.field("unlockPrice", &SkinRegister::unlockPrice);
  }

  // The first row whose id matches, or null.
  const SkinInfo* Find(PlayerSkin id) const;

  // Reports rows that break the one-row-per-skin rule (the all-owned test counts rows).
  void Awake() override;
};

}  // namespace kelvora
