/*
 * Mirrors the ad service's state into the panels by asking it on every frame. The buttons only
 * tell the service to close or collapse; the panels change when a later Update sees the new state.
 * The start and the end of an ad are found by comparing the answer with _showing, which must keep
 * the previous frame's value until both comparisons are done.
 */
#include "game/ads/HouseAdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include "services/ServiceHub.h"

#include "game/foundation/StoredKeys.h"
#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(HouseAdOverlay);

namespace {
services::IAdMediation& Ads() { return services::ServiceHub::Current().ads(); }

const char* TitleLabel(services::AdFormat format) {
  switch (format) {
    case services::AdFormat::Rewarded: return "housead.rewarded";
    // Nobody comes back on the first start: the welcome says so only from the second one on.
    case services::AdFormat::AppOpen:
      return StoredKeys::Has(StoredKeys::FIRST_LOADING) ? "housead.app_open" : "housead.app_open_first";
    default: return "housead.interstitial";
  }
}
}  // namespace

void HouseAdOverlay::SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

void HouseAdOverlay::Awake() {
  engine::Ref<HouseAdOverlay> self = this;
  if (btnClose) {
    btnClose->onClick.AddListener([self] {
      if (self && self->_showing) Ads().CloseHouseAd(self->_format);
    });
  } else {
    engine::Log::Error("HouseAdOverlay '" + name() + "': btnClose is not set; house ads close only at their end");
  }
  if (btnCollapse) btnCollapse->onClick.AddListener([] { Ads().CollapseHouseBanner(); });
  SetActive(objFullScreen, false);
  SetActive(objBanner, false);
}

void HouseAdOverlay::Update() {
  services::IAdMediation& ads = Ads();
  services::HouseAd ad;
  const bool showing = ads.ShowingHouseAd(ad);
  // The scale is saved on the first frame of an ad only. Saving it on a later one would store the
  // overlay's own 0, and the game would stay stopped after the ad.
  if (showing && !_showing) {
    _timeScaleBefore = engine::Time::timeScale();
    engine::Time::setTimeScale(0);
  } else if (!showing && _showing && engine::Time::timeScale() == 0) {
    engine::Time::setTimeScale(_timeScaleBefore);
  }
  if (showing && (!_showing || ad.format != _format)) {
    _format = ad.format;
    // The countdown is never negative, so -1 forces its text to be rewritten even when a new ad
    // starts at the same number with another label.
    _secondsShown = -1;
    if (txtTitle) txtTitle->setText(GameLanguage::Get(TitleLabel(ad.format)));
  }
  _showing = showing;
  SetActive(objFullScreen, showing);
  if (showing && txtCountdown) {
    // Rounds up: with 5 s to run, 0.2 s watched still shows 5 and 4.5 s shows 1. The 1e-6 keeps a
    // remainder of 3.0000001 from showing as 4.
    const int left = std::max(0, int(std::ceil(ad.length - ad.watched - 1e-6)));
    if (left != _secondsShown) {
      _secondsShown = left;
      const bool rewarded = ad.format == services::AdFormat::Rewarded;
      txtCountdown->setText(GameLanguage::Get(rewarded ? "housead.reward_in" : "housead.closes_in") +
                            std::to_string(left));
    }
  }

  services::AdFormat bannerFormat;
  bool expanded = false;
  const bool banner = ads.ShowingHouseBanner(bannerFormat, expanded);
  SetActive(objBanner, banner);
  SetActive(objBannerExpanded, banner && expanded);
}

}  // namespace kelvora
