/*
 * Keeps an app-open ad loaded and shows it on request. Setup initializes the ad service and then
 * calls LoadAd, which registers the callbacks and asks for an ad; a failed load, a closed ad and a
 * failed display all lead back to LoadAd, so the cycle keeps itself going. The callbacks and
 * ShowAdIfAvailable share two flags, ad for one being ready and isShowingAd for one being up or
 * just closed. A return from the background takes another path and asks AdsManager for an
 * interstitial.
 */
#include "game/ads/AOAManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"

#include "game/ads/AdRevenueLog.h"
#include "game/ads/AdsManager.h"
#include "game/ads/MediationManager.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/foundation/GameHelper.h"
#include "game/foundation/Timer.h"

namespace kelvora {

ENGINE_COMPONENT(AOAManager);

namespace {
using services::AdFormat;
services::IAdMediation& Ads() { return services::ServiceHub::Current().ads(); }

}  // namespace

bool AOAManager::IsAdAvailable() {
  AOAManager* m = ins.get();
  return m && m->ad;
}

void AOAManager::Awake() {
  SceneSingleton::Awake();
  // LoadAd and the revenue callback read these values, so Awake has to run before Setup.
  _config = AdConfig::Load(gameObject()->world().runtime().assetsDir());
  AD_UNIT_ID = _config.appOpenUnitId;
}

void AOAManager::Setup() {
  // The callback may run after this component is gone, so it holds a Ref and tests it before use.
  engine::Ref<AOAManager> self = this;
  Ads().Initialize({}, [self] {
    if (self) self->LoadAd();
  });
}

void AOAManager::LoadAd() {
  // Showing an ad does not clear the flag, so after a close this drops the used ad. IsAdAvailable
  // then stays false until the loaded callback fires.
  if (ad) {
    engine::Log::Info("Destroying app open ad.");
    Ads().Destroy(AdFormat::AppOpen);
    ad = false;
  }
  // Registered before Load, so a result that arrives at once finds its handler.
  RegisterCallbacks();
  Ads().Load(AdFormat::AppOpen, AD_UNIT_ID);
}

void AOAManager::RegisterCallbacks() {
  engine::Ref<AOAManager> self = this;
  services::AdCallbacks cb;
  cb.loaded = [self](const services::AdInfo& info) {
    if (!self) return;
    engine::Log::Info("App open ad loaded with response : " + info.responseInfo);
    self->ad = true;
  };
  cb.loadFailed = [self](const services::AdError& error) {
    if (!self) return;
    engine::Log::Error("App open ad failed to load an ad with error : " + error.message);
    // The delay keeps a lasting failure from becoming a tight loop; there is no limit on the
    // number of tries.
    Timer::Schedule(self.get(), 1, [self] {
      if (self) self->LoadAd();
    });
  };
  cb.displayed = [self](const services::AdInfo&) {
    engine::Log::Info("Displayed app open ad");
    if (self) self->isShowingAd = true;
  };
  cb.hidden = [self](const services::AdInfo&) {
    engine::Log::Info("Closed app open ad");
    if (!self) return;
    self->LoadAd();
    // The flag outlasts the closing by a delay of 3, so a resume that comes with the closing still
    // finds it set and shows no interstitial.
    Timer::Schedule(self.get(), 3, [self] {
      if (self) self->isShowingAd = false;
    });
  };
  cb.displayFailed = [self](const services::AdInfo&, const services::AdError&) {
    if (!self) return;
    self->LoadAd();
    // ShowAdIfAvailable set this before the attempt; left set, it would refuse every later show.
    self->isShowingAd = false;
  };
  cb.impression = [](const services::AdInfo&) { engine::Log::Info("App open ad recorded an impression."); };
  cb.clicked = [](const services::AdInfo&) { engine::Log::Info("App open ad was clicked."); };
  cb.revenuePaid = [self](const services::AdInfo& info) {
    if (!self) return;
    // The service pays in micros; the value is worked out in single precision as on the phone.
    const double value = double(float(info.revenue));
    const AdConfig& c = self->_config;
    const std::string source = c.secondAdServiceName + " Network";
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
      analytics->Send(AnalyticsEventID::AD_IMPRESSION, {{"ad_platform", c.secondAdServiceName},
                                                        {"ad_source", source},
                                                        {"ad_unit_name", info.sourceId},
                                                        {"ad_format", std::string("Open Ads")},
                                                        {"currency", std::string("USD")},
                                                        {"value", value}});
    // Sent even when there is no analytics manager, and with the same single-precision value.
    AdRevenueLog::Send({.platform = c.secondAdServiceName,
                        .mediationCode = c.attributionSecondServiceCode,
                        .network = "Open Ads",
                        .source = source,
                        .unitName = info.sourceId,
                        .format = "Open Ads",
                        .revenue = value});
  };
  Ads().SetCallbacks(AdFormat::AppOpen, std::move(cb));
}

void AOAManager::ShowAdIfAvailable() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!IsAdAvailable() || isShowingAd || !ads || !ads->AOA_IsShow) return;
  // Set before Show, so a second call is refused before displayed arrives, and a displayFailed
  // raised inside Show can still clear it.
  isShowingAd = true;
  Ads().Show(AdFormat::AppOpen);
  engine::Log::Warning("Show AOA Done");
  if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
    analytics->LogEvent(AnalyticsEventID::AF_AOA, "", 0);
}

void AOAManager::OnApplicationPause(bool paused) {
  if (paused) {
    engine::Log::Warning("AOA_Back ra ngoài");
    switchAppsTime = GameHelper::CurrentTimeInSecond();
    return;
  }
  AnalyticsManager* analytics = AnalyticsManager::Instance.get();
  const bool resumeAds = analytics && analytics->_isResumeAds;
  engine::Log::Info(std::string("Ads Resume: ") + (resumeAds ? "True" : "False"));
  if (!resumeAds) return;
  // Before _isGameStared is set, an absence of 2 seconds or less is ignored and one of 3 goes on;
  // once it is set, any absence goes on.
  if (GameHelper::CurrentTimeInSecond() - switchAppsTime <= 2 && !_isGameStared) return;
  MediationManager* mediation = MediationManager::ins.get();
  // The absence came with an ad on screen, so this return shows nothing. Clearing both flags
  // excuses this one return and not the next.
  if ((mediation && mediation->showingVideoAds) || isShowingAd) {
    if (mediation) mediation->showingVideoAds = false;
    isShowingAd = false;
    return;
  }
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitial(nullptr, true, false);
}

}  // namespace kelvora
