#pragma once
#include <functional>
#include <string>

#include "engine/routine/Routine.h"

#include "services/analytics/AnalyticsParam.h"

#include "game/ads/AdConfig.h"
#include "game/foundation/SceneSingleton.h"

namespace kelvora {

// The collapsible banner at the bottom of the screen: recreated when the home screen is shown,
// when the shop opens, on the end-of-level screen, and every time_reload_collap_ad - 2 seconds
// of game time.
class BannerAdManager : public SceneSingleton<BannerAdManager> {
 public:
  bool IsInitCompleted = false;           // set by Setup, which the flow does not call
  std::string _adUnitId_banner;           // the collapsible banner's unit (configuration)
  bool bannerView = false;                // a banner exists
  std::function<void()> _onInter_Finish;  // unused
  float timeShowCollapse = 0;             // scaled seconds since the banner was last loaded, shown or closed

  void Awake() override;
  // Reloads the banner when its time has come, then counts the frame's scaled time.
  void Update() override;

  void Setup();
  // Replaces the banner: the old one is destroyed, a new one is loaded with a new request id and
  // shown once loaded.
  void LoadBannerAd();
  void ShowBanner() { LoadBannerAd(); }
  void HideBanner();

 private:
  // Sends the banner's impression once remote configuration has answered, checking after 2 s,
  // then 4, 8, 16 ... s.
  engine::Routine SendAnalyticsImpression(services::AnalyticsParams params, float wait);
  AdConfig _config;
};

}  // namespace kelvora
