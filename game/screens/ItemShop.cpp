/*
 * Draws one shop cell and handles its click. Refresh reads the worn skin and the ownership from
 * DataManager, while OnSelect and UnSelect change only the frame, until the next Refresh.
 * BtnSelect and UnClock both go through Wear and then have the shop refresh.
 */
#include "game/screens/ItemShop.h"

#include "engine/core/Color.h"

#include "game/profile/DataManager.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/PanelShop.h"
#include "game/screens/ShopTrace.h"
#include "game/screens/WearSkinOnPlayer.h"

namespace kelvora {

ENGINE_COMPONENT(ItemShop);

namespace {
const engine::Color kOwnedTint{1, 1, 1, 1};
const engine::Color kLockedTint{0, 0, 0, 0.3f};

// Without a DataManager a skin counts as locked.
bool Owned(PlayerSkin skin) { return DataManager::ins && DataManager::ins->playerData.CheckSkinCollected(skin); }

void Wear(PlayerSkin skin) {
  WearSkinOnPlayer(skin);
  if (Cinemacine* stage = Cinemacine::ins.get()) stage->SetSkin(skin, false);
}
}  // namespace

void ItemShop::Awake() {
  if (!btnSelect) btnSelect = GetComponent<engine::Button>();
  if (btnSelect) btnSelect->onClick.AddListener([this] { BtnSelect(); });
}

void ItemShop::SetFrame(bool choose) {
  if (imgLayout) imgLayout->picture = choose ? sprChoose : sprNormal;
}

void ItemShop::Refresh() {
  const bool worn = DataManager::ins && DataManager::ins->playerData.skinUsed == skin;
  SetFrame(worn);
  if (imgIcon) imgIcon->color = Owned(skin) ? kOwnedTint : kLockedTint;
}

void ItemShop::OnSelect(PlayerSkin skinId) { SetFrame(skin == skinId); }

void ItemShop::UnSelect() { SetFrame(false); }

void ItemShop::BtnSelect() {
  if (!Owned(skin)) return;
  Wear(skin);
  TraceShop("wear", skin);
  if (mng) mng->RefreshShop();
}

void ItemShop::UnClock() {
  // The reverse of BtnSelect's guard: an owned skin is neither worn nor traced as an unlock here.
  if (Owned(skin)) return;
  Wear(skin);
  TraceShop("unlock", skin);
  if (mng) mng->RefreshShop();
}

}  // namespace kelvora
