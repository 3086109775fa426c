#pragma once
#include <functional>
#include <string>

#include "game/ads/AdConfig.h"
#include "game/foundation/SceneSingleton.h"

namespace services {
struct AdInfo;
}

namespace kelvora {

// The thin wrapper over the ad mediation service: interstitial, rewarded and banner units, their
// load retries, completion callbacks and revenue reports. Set up once the consent step allows
// ads (the loading screen calls Setup).
class MediationManager : public SceneSingleton<MediationManager> {
 public:
  using Action = std::function<void()>;

  Action OnRewardAds_Complete;   // the rewarded ad closed after granting its reward
  Action OnRewardAds_Fail;       // the rewarded ad could not show or closed without reward
  Action OnInter_Finish;         // the interstitial closed, failed to display or was not ready
  bool recieveReward = false;    // the current rewarded ad granted its reward
  bool showingVideoAds = false;  // a full-screen ad of this wrapper was started (read on resume)
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  std::string _rewardPlacement;  // placement of the last rewarded request; only stored

  void Awake() override;
  // Notes a trip away while one of its full-screen ads is up (see _awayDuringAd).
  void OnApplicationPause(bool paused) override;

  // Consent flags, user id (the attribution device id), SDK key, then initialize; once the
  // service is up: callbacks, first interstitial and rewarded loads, and the banner.
  void Setup();

  // Loads unless offline or already loaded.
  void LoadInterstitial();
  bool IsLoadedInterstitial() const;
  // Shows the interstitial if loaded, else runs OnFinish at once (if given). OnFinish replaces
  // the previous finish callback, also when empty.
  void ShowInterstitial(const std::string& placement, Action OnFinish);

  bool isRewardedAvailable() const;
  void LoadRewardedAd();
  // Shows the rewarded ad; OnFinish runs after it closed with its reward, OnFail when it cannot
  // show or closed without. False when nothing could be shown.
  bool ShowRewardedAd(const std::string& placement, Action OnFinish, Action OnFail);

  // The mediation banner is made at initialization; loading it again is not needed.
  void LoadBanner() {}
  // Shows the collapsible banner instead when AdsManager's show_collap_ad is on, else this banner.
  void ShowBanner();
  void HideBanner();

  const AdConfig& config() const { return _config; }

 private:
  void RegisterInterstitial();
  void RegisterRewarded();
  void CreateBanner();
  // Revenue of one impression to the analytics front and to the attribution platform.
  void ReportRevenue(const services::AdInfo& info, const std::string& adFormat);
  // The application went away while the interstitial was up, as a phone's own full-screen ad
  // sends it: the return that follows reads showingVideoAds and clears it. An ad drawn inside
  // the game (the desktop's house ads) has no such return, so its close clears the flag itself;
  // left up, it would swallow the next real return from the background.
  bool _awayDuringAd = false;
  AdConfig _config;
};

}  // namespace kelvora
