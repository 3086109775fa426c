#include "game/screens/panel_AdsPopup.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include "game/ads/AdsManager.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(panel_AdsPopup);

void panel_AdsPopup::OnEnable() {
  engine::Time::setTimeScale(0);
  _time = kCountFrom;
  StartRoutine(ie_Countdown());
}

// Other owners of the time scale (the connectivity watch) must not wake the game under it.
void panel_AdsPopup::Update() {
  // On its way out the notice has handed the time scale back already.
  if (PanelMotion::IsOpen(gameObject())) engine::Time::setTimeScale(0);
}

void panel_AdsPopup::ShowTime() {
  if (txtTime) txtTime->setText(std::to_string(_time));
}

engine::Routine panel_AdsPopup::ie_Countdown() {
  ShowTime();
  while (true) {
    --_time;
    ShowTime();
    co_await engine::WaitForSecondsRealtime{1.0f};
    if (_time <= 0) {
      ShowAds();
      co_return;
    }
  }
}

void panel_AdsPopup::ShowAds() {
  AdsManager* ads = AdsManager::Instance.get();
  if (ads) ads->isShowingAds = false;
  PanelMotion::Close(gameObject());
  // The ad layer's own pacing decides whether one is shown.
  if (ads) ads->ShowInterstitial(nullptr, false, false);
  engine::Time::setTimeScale(1);
}

}  // namespace kelvora
