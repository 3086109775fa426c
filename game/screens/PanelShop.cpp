/*
 * Sells a random locked skin for coins or a rewarded ad, and shows the result through a timed
 * reel. Both ways of paying meet in the same routine, which redraws its pick at each step and
 * unlocks the last one. A single running flag ties the rest together: it refuses a second coin
 * purchase and closing, makes a refresh keep the buttons off, and turns an ad reward earned
 * meanwhile into a counted one that is played afterwards.
 */
#include "game/screens/PanelShop.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdManager.h"
#include "game/foundation/Yielders.h"
#include "game/network/NetworkState.h"
#include "game/profile/DataManager.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/ShopTrace.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(PanelShop);

namespace {
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool on) {
  if (button) button->interactable = on;
}
// The registry carries the price as tuning; kUnlockPrice when there is none.
int Price(const DataManager& data) {
  return data.skinRegister ? data.skinRegister->unlockPrice : PanelShop::kUnlockPrice;
}
}  // namespace

void PanelShop::Awake() { Bind(); }

// Called from both Awake and OnShow, so the cells know their shop whichever comes first. The flag
// keeps the listeners single; adding them again would run each handler twice for one tap.
void PanelShop::Bind() {
  if (_bound) return;
  _bound = true;
  Listen(btnUnlockCoin, [this] { UnlockRandom(true); });
  Listen(btnUnlockAds, [this] { BtnUnlockAds(); });
  Listen(btnClose, [this] { OnClose(); });
  for (const engine::Ref<ItemShop>& item : listItem)
    if (item) item->mng = this;
}

void PanelShop::ShowGold() {
  if (txtGold && DataManager::ins) txtGold->setText(std::to_string(DataManager::ins->playerData.coinCollected));
}

void PanelShop::OnShow() {
  Bind();
  ShowGold();
  // Switched on before RefreshShop, which takes it off again if a reel is running.
  SetInteractable(btnClose, true);
  CanvasManager* holder = CanvasManager::ins.get();
  if (holder && holder->panelHome) holder->panelHome->SetActive(false);
  PanelMotion::Open(gameObject());
  if (Cinemacine* stage = Cinemacine::ins.get(); stage && DataManager::ins)
    stage->SetSkin(DataManager::ins->playerData.skinUsed, false);
  RefreshShop();
  if (BannerAdManager* banner = BannerAdManager::ins.get()) banner->LoadBannerAd();
  if (DataManager::ins) TraceShop("open", DataManager::ins->playerData.skinUsed);
}

void PanelShop::RefreshShop() {
  for (const engine::Ref<ItemShop>& item : listItem)
    if (item) item->Refresh();
  // Both buttons start on and each rule below only switches off, so the rules can stand in any
  // order as long as this line comes first.
  SetUnlockButtons(true);
  DataManager* data = DataManager::ins.get();
  if (!data) return;
  const PlayerData& profile = data->playerData;
  const bool allOwned = profile.CheckCollectAllSkin();
  if (allOwned) SetUnlockButtons(false);
  ShowAllOwned(allOwned);
  // At a price of 5000, a balance of 4999 switches the button off and 5000 leaves it on.
  // UnlockRandom relies on this test.
  if (profile.coinCollected <= Price(*data) - 1) SetInteractable(btnUnlockCoin, false);
  AdsManager* ads = AdsManager::Instance.get();
  if (!NetworkState::IsReachable() || !ads || !ads->IsRewardReady()) SetInteractable(btnUnlockAds, false);
  if (_reelRunning) {
    SetUnlockButtons(false);
    SetInteractable(btnClose, false);
  }
}

void PanelShop::ShowAllOwned(bool allOwned) {
  if (objAllOwned && objAllOwned->activeSelf() != allOwned) objAllOwned->SetActive(allOwned);
  // A button whose active state equals allOwned is in the wrong state and is flipped; one already
  // right is left alone, so repeated refreshes cause no needless activation.
  for (const engine::Ref<engine::Button>* button : {&btnUnlockCoin, &btnUnlockAds})
    if (*button && (*button)->gameObject()->activeSelf() == allOwned) (*button)->gameObject()->SetActive(!allOwned);
}

void PanelShop::SetUnlockButtons(bool interactable) {
  SetInteractable(btnUnlockCoin, interactable);
  SetInteractable(btnUnlockAds, interactable);
}

void PanelShop::UnlockRandom(bool) {
  if (_reelRunning) return;
  // The coin button is on only with enough coins; the balance is not tested again here.
  SetUnlockButtons(false);
  // The price is taken when the reel starts, not when it lands. ShowGold has to follow, so that
  // the counter shows the reduced balance.
  if (DataManager* data = DataManager::ins.get()) data->playerData.AddGem(-Price(*data));
  ShowGold();
  for (const engine::Ref<ItemShop>& item : listItem)
    if (item) item->UnSelect();
  StartRoutine(ie_UnlockRandom());
}

void PanelShop::BtnUnlockAds() {
  AdsManager* ads = AdsManager::Instance.get();
  // Tested again at the tap, because the connection or the ad may have gone since RefreshShop last
  // set the button.
  if (!ads || !NetworkState::IsReachable() || !ads->IsRewardReady()) return;
  engine::Ref<PanelShop> self(this);
  ads->ShowReward([self] {
    if (self) self->AdsDone();
  });
}

void PanelShop::AdsDone() {
  // A reward that arrives during a reel is only counted here; the end of ie_UnlockRandom calls
  // this method again for it.
  if (_reelRunning) {
    ++_rewardedReelsWaiting;
    return;
  }
  SetUnlockButtons(false);
  for (const engine::Ref<ItemShop>& item : listItem)
    if (item) item->UnSelect();
  StartRoutine(ie_UnlockRandom());
}

engine::Routine PanelShop::ie_UnlockRandom() {
  _reelRunning = true;
  SetInteractable(btnClose, false);
  PlayerSkin pick = PlayerSkin::Skin_0;
  bool picked = false;
  // Fifteen steps of 0.15 s make a reel of 2.25 s. The locked list is read afresh at each step,
  // and only the pick of the last step that found a locked skin counts.
  for (int step = 0; step < kReelSteps; ++step) {
    DataManager* data = DataManager::ins.get();
    if (data) {
      const std::vector<PlayerSkin> locked = data->playerData.GetListSkinNotCollected();
      if (!locked.empty()) {
        // Both ends of the range can be drawn, hence size - 1: with three locked skins the index
        // is 0, 1 or 2.
        pick = locked[size_t(engine::Random::Global().Range(0, int(locked.size()) - 1))];
        picked = true;
      }
      // Every locked cell gets the same pick, not just the chosen one, so the cell highlighted in
      // the previous step can drop its highlight. The index doubles as the skin number, which is
      // why the list must stay in skin order.
      for (size_t i = 0; i < listItem.size(); ++i)
        if (listItem[i] && !data->playerData.CheckSkinCollected(PlayerSkin(int(i)))) listItem[i]->OnSelect(pick);
      if (picked) TraceShop("reel_step", pick);
    }
    co_await Yielders::Get(kReelStepSeconds);
  }
  SetInteractable(btnClose, true);
  // Must be cleared before the waiting rewards are handled: with the flag still set, AdsDone would
  // count the reward again instead of starting its reel.
  _reelRunning = false;
  // Nothing was locked (everything was bought meanwhile): nothing to land on.
  if (picked && size_t(pick) < listItem.size() && listItem[size_t(pick)]) listItem[size_t(pick)]->UnClock();
  // One reward is taken per reel. With two waiting, this starts a reel for the first, and the end
  // of that reel starts the second.
  if (_rewardedReelsWaiting > 0) {
    --_rewardedReelsWaiting;
    AdsDone();
  }
}

void PanelShop::OnClose() {
  if (_reelRunning) return;
  if (Cinemacine* stage = Cinemacine::ins.get()) stage->OnHide();
  CanvasManager* holder = CanvasManager::ins.get();
  if (holder && holder->panelHome) holder->panelHome->SetActive(true);
  PanelMotion::Close(gameObject());
  if (DataManager::ins) TraceShop("close", DataManager::ins->playerData.skinUsed);
}

}  // namespace kelvora
