/*
 * Carries one skin offer from its opening to the action it was given. OnShow keeps the skin and
 * the action and sets up the stage; from there a granted reward leads to ClaimSkin and a refusal
 * to BtnNoThanks, and both end in Close, which runs the action.
 */
#include "game/screens/Panel_UnlockSkin.h"

#include "engine/core/Log.h"

#include "game/ads/ADSShowManager.h"
#include "game/ads/AdsManager.h"
#include "game/foundation/Timer.h"
#include "game/lang/GameLanguage.h"
#include "game/network/NetworkState.h"
#include "game/screens/Cinemacine.h"
#include "game/screens/ShopTrace.h"
#include "game/screens/WearSkinOnPlayer.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(Panel_UnlockSkin);

void Panel_UnlockSkin::Bind() {
  // OnShow calls this at every opening; a second round of listeners would make one press act
  // twice.
  if (_bound) return;
  _bound = true;
  if (btnUnLock) btnUnLock->onClick.AddListener([this] { BtnUnLock(); });
  engine::Button* decline = objNoThanks ? objNoThanks->GetComponent<engine::Button>() : nullptr;
  if (!decline) {
    engine::Log::Error("Panel_UnlockSkin '" + name() + "': objNoThanks has no Button; the offer cannot be declined");
    return;
  }
  decline->onClick.AddListener([this] { BtnNoThanks(); });
}

void Panel_UnlockSkin::OnShow(std::function<void()> c, PlayerSkin skin) {
  Bind();
  _action = std::move(c);
  skinId = skin;
  if (txtSkin) txtSkin->setText(GameLanguage::Get("unlock.skin") + std::to_string(int(skin)));
  if (Cinemacine* stage = Cinemacine::ins.get()) stage->SetSkin(skinId, true);
  PanelMotion::Open(gameObject());
  if (objNoThanks) {
    // Hidden anew at each opening, because the previous offer left it visible.
    objNoThanks->SetActive(false);
    engine::Ref<engine::GameObject> decline = objNoThanks;
    Timer::Schedule(this, kDeclineDelay, [decline] {
      if (decline) decline->SetActive(true);
    });
  }
}

void Panel_UnlockSkin::BtnUnLock() {
  AdsManager* ads = AdsManager::Instance.get();
  // Asked again at the press itself, as the connection or the ad may have gone since the button
  // was drawn.
  if (!ads || !NetworkState::IsReachable() || !ads->IsRewardReady()) return;
  engine::Ref<Panel_UnlockSkin> self(this);
  // The skin is claimed from the reward callback alone, so starting the ad unlocks nothing by
  // itself.
  ads->ShowReward([self] {
    if (self) self->ClaimSkin();
  });
}

void Panel_UnlockSkin::ClaimSkin() {
  if (Cinemacine* stage = Cinemacine::ins.get()) stage->OnHide();
  WearSkinOnPlayer(skinId);
  TraceShop("unlock", skinId);
  Close();
}

void Panel_UnlockSkin::BtnNoThanks() {
  AdsManager* ads = AdsManager::Instance.get();
  if (ads && !ads->isSpamAds && ADSShowManager::ins) ADSShowManager::ins->_countTime = 0;
  if (Cinemacine* stage = Cinemacine::ins.get()) stage->OnHide();
  Close();
}

void Panel_UnlockSkin::Close() {
  PanelMotion::Close(gameObject());
  // The action is taken out of the member before it runs: a second Close finds nothing to run, and
  // an action that opens a new offer keeps the one it sets.
  if (auto action = std::exchange(_action, nullptr)) action();
}

}  // namespace kelvora
