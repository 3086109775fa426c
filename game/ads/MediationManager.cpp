/*
 * Drives the interstitial, rewarded and standard banner ads of the mediation service. Setup
 * initializes the service, and its answer registers the callbacks and starts the first loads;
 * after that, the end of a full-screen ad asks for the next one, and a failed load is retried
 * after a growing delay. A show request stores the caller's callbacks in members, which the ad's
 * later events run, so one request per format is remembered at a time. Revenue from the three
 * formats meets in ReportRevenue.
 */
#include "game/ads/MediationManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"

#include "game/ads/AdRevenueLog.h"
#include "game/ads/AdsManager.h"
#include "game/ads/BannerAdManager.h"
#include "game/ads/ImpressionData.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/foundation/Timer.h"

namespace kelvora {

ENGINE_COMPONENT(MediationManager);

namespace {
using services::AdFormat;
services::IAdMediation& Ads() { return services::ServiceHub::Current().ads(); }
services::IAttributionService& Attribution() { return services::ServiceHub::Current().attribution(); }
bool Online() { return services::ServiceHub::Current().network().IsReachable(); }

// Waits 2, 4, 8, 16 s, then 16 s for every further failure.
float RetryDelay(int attempt) { return float(1 << std::min(4, attempt)); }

// Runs a stored callback through a copy, since it may store a new one while it runs.
void Run(const MediationManager::Action& action) {
  if (!action) return;
  MediationManager::Action copy = action;
  copy();
}

}  // namespace

void MediationManager::Awake() {
  SceneSingleton::Awake();
  _config = AdConfig::Load(gameObject()->world().runtime().assetsDir());
}

void MediationManager::Setup() {
  services::AdInitOptions options;
  options.hasUserConsent = true;
  options.isAgeRestrictedUser = false;
  options.doNotSell = false;
  options.userId = Attribution().deviceId();
  options.sdkKey = _config.sdkKey;
  engine::Ref<MediationManager> self = this;
  Ads().Initialize(options, [self] {
    if (!self) return;
    engine::Log::Info("MediationManager: the mediation service is initialized");
    // Each format's callbacks are registered before its load, so that even an immediate answer is
    // heard.
    self->RegisterInterstitial();
    self->LoadInterstitial();
    self->RegisterRewarded();
    self->LoadRewardedAd();
    self->CreateBanner();
  });
}

void MediationManager::OnApplicationPause(bool paused) {
  // Remembers that the application left during an ad. The interstitial's end then leaves
  // showingVideoAds set, so code that runs on the return can still tell that an ad was up.
  if (paused && showingVideoAds) _awayDuringAd = true;
}

void MediationManager::RegisterInterstitial() {
  engine::Ref<MediationManager> self = this;
  services::AdCallbacks cb;
  cb.loaded = [self](const services::AdInfo&) {
    if (!self) return;
    // A success ends the run of failures, so the next failure starts again from the shortest
    // delay.
    self->interstitialRetryAttempt = 0;
    engine::Log::Info("Interstitial loaded");
    Attribution().SendEvent("af_inters_api_called", {});
  };
  cb.loadFailed = [self](const services::AdError& error) {
    if (!self) return;
    // Counted before the delay is worked out: the first failure gives 1 << 1 = 2 s, where an
    // uncounted one would give 1 s.
    ++self->interstitialRetryAttempt;
    Timer::Schedule(self.get(), RetryDelay(self->interstitialRetryAttempt), [self] {
      if (self) self->LoadInterstitial();
    });
    engine::Log::Info("Interstitial failed to load with error code: " + error.message);
  };
  cb.displayed = [self](const services::AdInfo&) {
    if (!self) return;
    self->interstitialRetryAttempt = 0;
    engine::Log::Info("Interstitial Displayed");
    Attribution().SendEvent("af_inters_displayed", {});
  };
  cb.clicked = [self](const services::AdInfo&) {
    if (self) self->interstitialRetryAttempt = 0;
  };
  cb.displayFailed = [self](const services::AdInfo&, const services::AdError& error) {
    if (!self) return;
    self->LoadInterstitial();
    if (!self->_awayDuringAd) self->showingVideoAds = false;
    Run(self->OnInter_Finish);
    engine::Log::Info("Interstitial failed to display with error code: " + error.message);
  };
  cb.hidden = [self](const services::AdInfo&) {
    if (!self) return;
    self->LoadInterstitial();
    // Cleared before the callback, so the code it runs sees no ad on screen, unless the
    // application went to the background during the ad.
    if (!self->_awayDuringAd) self->showingVideoAds = false;
    // The callback stays stored after it ran; the next ShowInterstitial replaces it, with an empty
    // one when its caller gives none.
    Run(self->OnInter_Finish);
    engine::Log::Info("Interstitial dismissed");
  };
  cb.revenuePaid = [self](const services::AdInfo& info) {
    if (!self) return;
    engine::Log::Info("Interstitial revenue paid");
    self->ReportRevenue(info, services::AdFormatName(info.format));
  };
  Ads().SetCallbacks(AdFormat::Interstitial, std::move(cb));
}

void MediationManager::RegisterRewarded() {
  engine::Ref<MediationManager> self = this;
  services::AdCallbacks cb;
  cb.loaded = [self](const services::AdInfo&) {
    if (!self) return;
    engine::Log::Info("Rewarded ad loaded");
    self->rewardedRetryAttempt = 0;
    Attribution().SendEvent("af_rewarded_api_called", {});
  };
  cb.loadFailed = [self](const services::AdError& error) {
    if (!self) return;
    ++self->rewardedRetryAttempt;
    Timer::Schedule(self.get(), RetryDelay(self->rewardedRetryAttempt), [self] {
      if (self) self->LoadRewardedAd();
    });
    engine::Log::Info("Rewarded ad failed to load with error code: " + error.message);
  };
  cb.displayed = [self](const services::AdInfo&) {
    if (!self) return;
    self->recieveReward = false;
    engine::Log::Info("Rewarded ad displayed");
  };
  cb.clicked = [](const services::AdInfo&) { engine::Log::Info("Rewarded ad clicked"); };
  cb.rewardReceived = [self](const services::AdInfo&) {
    if (!self) return;
    // Only a note for the hidden callback, which chooses between complete and fail by it. The
    // reward must therefore be reported before the close.
    self->recieveReward = true;
    engine::Log::Info("Rewarded ad received reward");
  };
  cb.displayFailed = [self](const services::AdInfo&, const services::AdError& error) {
    if (!self) return;
    self->LoadRewardedAd();
    // Taken out of the member before it runs, so a callback that starts another rewarded request
    // can store its own without having it erased afterwards.
    Action fail = std::move(self->OnRewardAds_Fail);
    self->OnRewardAds_Fail = nullptr;
    self->showingVideoAds = false;
    Run(fail);
    engine::Log::Info("Rewarded ad failed to display with error code: " + error.message);
  };
  cb.hidden = [self](const services::AdInfo&) {
    if (!self) return;
    self->LoadRewardedAd();
    // The reward runs after the close, at most once per request.
    if (self->recieveReward) {
      self->recieveReward = false;
      self->showingVideoAds = false;
      Action complete = std::move(self->OnRewardAds_Complete);
      self->OnRewardAds_Complete = nullptr;
      Run(complete);
    } else {
      // Closed early, without a reward: only the fail callback runs, and the completion callback
      // waits unused until the next request replaces it.
      self->showingVideoAds = false;
      Action fail = std::move(self->OnRewardAds_Fail);
      self->OnRewardAds_Fail = nullptr;
      Run(fail);
    }
    engine::Log::Info("Rewarded ad dismissed");
  };
  cb.revenuePaid = [self](const services::AdInfo& info) {
    // Rewarded revenue is reported under this fixed name; the interstitial and the banner use the
    // service's own name for their format.
    if (self) self->ReportRevenue(info, "video_reward");
  };
  Ads().SetCallbacks(AdFormat::Rewarded, std::move(cb));
}

void MediationManager::CreateBanner() {
  engine::Ref<MediationManager> self = this;
  services::AdCallbacks cb;
  cb.revenuePaid = [self](const services::AdInfo& info) {
    if (!self) return;
    engine::Log::Info("Banner revenue paid");
    self->ReportRevenue(info, services::AdFormatName(info.format));
  };
  cb.clicked = [self](const services::AdInfo&) {
    // A click can lead out of the application, so it raises the same flag as a full-screen ad.
    // Closing the banner's page does not clear it here; the end of a later full-screen ad does.
    if (self) self->showingVideoAds = true;
  };
  Ads().SetCallbacks(AdFormat::Banner, std::move(cb));
  // Bottom centre, adaptive, on black; it stays hidden until ShowBanner.
  services::AdRequest request;
  request.extras = {{"adaptive_banner", "true"}, {"position", "bottom_center"}, {"background", "#000000ff"}};
  Ads().Load(AdFormat::Banner, _config.bannerUnitId, request);
}

void MediationManager::LoadInterstitial() {
  // A loaded ad is kept, so a retry that fires after another load has succeeded requests nothing.
  if (!Online() || Ads().IsReady(AdFormat::Interstitial)) return;
  Ads().Load(AdFormat::Interstitial, _config.interstitialUnitId);
}

bool MediationManager::IsLoadedInterstitial() const { return Ads().IsReady(AdFormat::Interstitial); }

void MediationManager::ShowInterstitial(const std::string& placement, Action OnFinish) {
  // Stored before Show, because the ad's closing and failing events read the callback from the
  // member and not from this call.
  OnInter_Finish = OnFinish;
  try {
    if (Ads().IsReady(AdFormat::Interstitial)) {
      // Cleared for each ad, so a trip to the background during an earlier one does not keep
      // showingVideoAds set after this one.
      _awayDuringAd = false;
      Ads().Show(AdFormat::Interstitial);
      showingVideoAds = true;
    } else if (OnFinish) {
      OnFinish();
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Lỗi Inter: ") + e.what());
    // An exception counts as the end of the ad, so a caller whose next step hangs on the callback
    // can go on.
    if (OnFinish) Run(OnInter_Finish);
  }
}

bool MediationManager::isRewardedAvailable() const { return Ads().IsReady(AdFormat::Rewarded); }

void MediationManager::LoadRewardedAd() {
  if (!Online() || Ads().IsReady(AdFormat::Rewarded)) return;
  Ads().Load(AdFormat::Rewarded, _config.rewardedUnitId);
}

// True means only that the ad was handed to the service; whether it earned its reward comes later,
// through the callbacks. With no ad ready, a load is started, OnFail runs at once and OnFinish
// does not. The ad loaded that way is not shown by itself: the caller has to ask again.
bool MediationManager::ShowRewardedAd(const std::string& placement, Action OnFinish, Action OnFail) {
  engine::Log::Info("Call reward");
  _rewardPlacement = placement;
  try {
    // Both callbacks are replaced before the ready check, so those of an earlier request cannot
    // answer for this one.
    OnRewardAds_Complete = std::move(OnFinish);
    OnRewardAds_Fail = std::move(OnFail);
    recieveReward = false;
    if (Ads().IsReady(AdFormat::Rewarded)) {
      engine::Log::Info("Reward show done");
      // Sent when the show is requested, before the service reports the ad as displayed.
      Attribution().SendEvent("af_rewarded_ad_displayed", {});
      showingVideoAds = true;
      Ads().Show(AdFormat::Rewarded);
      return true;
    }
    engine::Log::Warning("Lỗi chưa load đc Video Ads");
    LoadRewardedAd();
    Run(OnRewardAds_Fail);
    return false;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Lỗi VideoAds: ") + e.what());
    Run(OnRewardAds_Fail);
    return false;
  }
}

void MediationManager::ShowBanner() {
  AdsManager* ads = AdsManager::Instance.get();
  // A call asks for one kind of banner, not both. With show_collap_ad set but no BannerAdManager
  // present, nothing is shown and the standard banner does not step in; without an AdsManager the
  // standard one is used.
  if (ads && ads->show_collap_ad) {
    if (BannerAdManager* banner = BannerAdManager::ins.get()) banner->ShowBanner();
    return;
  }
  Ads().Show(AdFormat::Banner);
}

// Reaches the standard banner only; the collapsible one is hidden through BannerAdManager.
void MediationManager::HideBanner() { Ads().Hide(AdFormat::Banner); }

void MediationManager::ReportRevenue(const services::AdInfo& info, const std::string& adFormat) {
  ImpressionData data;
  // The country is the configured one, not one reported with the ad.
  data.CountryCode = _config.countryCode;
  data.NetworkName = info.networkName;
  data.AdUnitIdentifier = info.adUnitId;
  data.Placement = info.placement;
  data.Revenue = info.revenue;
  data.AdFormat = adFormat;
  // Analytics is skipped when its manager is absent, while the attribution report below is sent
  // either way.
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get()) analytics->ADS_RevenuePain(data);

  // No currency is named, so the entry keeps its default, USD, and the revenue is passed on as the
  // service gave it.
  AdRevenueLog::Send({.platform = _config.mediationPlatformName,
                      .mediationCode = _config.attributionMediationCode,
                      .network = data.NetworkName,
                      .source = data.NetworkName,
                      .unitName = data.AdUnitIdentifier,
                      .format = data.AdFormat,
                      .revenue = data.Revenue});
}

}  // namespace kelvora
