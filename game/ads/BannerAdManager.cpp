/*
 * Keeps a collapsible banner on screen by destroying and reloading it, on demand or when a counter
 * of scaled time runs out. Callbacks do the rest: a finished load shows the banner, a load or a
 * close restarts the counter, and a paid impression goes to analytics and attribution. Analytics
 * has to wait for remote configuration, so an early impression is carried by a routine that tries
 * again, while the attribution report does not wait.
 */
#include "game/ads/BannerAdManager.h"

#include <cstdio>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Uuid.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "services/ServiceHub.h"

#include "game/ads/AdRevenueLog.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/AnalyticsManager.h"

namespace kelvora {

ENGINE_COMPONENT(BannerAdManager);

namespace {
using services::AdFormat;
services::IAdMediation& Ads() { return services::ServiceHub::Current().ads(); }

}  // namespace

void BannerAdManager::Awake() {
  SceneSingleton::Awake();
  _config = AdConfig::Load(gameObject()->world().runtime().assetsDir());
  _adUnitId_banner = _config.collapsibleBannerUnitId;
}

void BannerAdManager::Update() {
  AdsManager* ads = AdsManager::Instance.get();
  if (!ads) return;
  // With the default of 30 the reload is due at 28 s. The test comes before the addition, so the
  // frame that crosses the limit only counts and the next one reloads.
  if (timeShowCollapse >= float(ads->time_reload_collap_ad - 2)) {
    // Reset before loading, so a load that throws or fails waits out a full interval instead of
    // being repeated on the next frame.
    timeShowCollapse = 0;
    try {
      LoadBannerAd();
    } catch (const std::exception&) {
      // A failed reload waits for the next one.
    }
  }
  timeShowCollapse += engine::Time::deltaTime();
}

void BannerAdManager::Setup() {
  engine::Ref<BannerAdManager> self = this;
  Ads().Initialize({}, [self] {
    if (self) self->IsInitCompleted = true;
  });
}

void BannerAdManager::LoadBannerAd() {
  if (bannerView) {
    engine::Log::Info("Destroying banner view.");
    Ads().Destroy(AdFormat::CollapsibleBanner);
    bannerView = false;
  }
  engine::Ref<BannerAdManager> self = this;
  services::AdCallbacks cb;
  cb.loaded = [self](const services::AdInfo&) {
    if (!self) return;
    self->timeShowCollapse = 0;
    Ads().Show(AdFormat::CollapsibleBanner);
  };
  cb.loadFailed = [](const services::AdError& error) {
    engine::Log::Error("Collapsible banner view failed to load an ad with error : " + error.message);
  };
  cb.impression = [](const services::AdInfo&) { engine::Log::Info("Collapsible banner view recorded an impression."); };
  cb.clicked = [](const services::AdInfo&) { engine::Log::Info("Collapsible banner view was clicked."); };
  cb.displayed = [](const services::AdInfo&) {
    engine::Log::Info("Collapsible banner view full screen content opened.");
  };
  cb.hidden = [self](const services::AdInfo&) {
    // Gives the banner a full interval after the player closes its tall part, so a reload does not
    // follow at once.
    if (self) self->timeShowCollapse = 0;
    engine::Log::Info("Collapsible banner view full screen content closed.");
  };
  cb.revenuePaid = [self](const services::AdInfo& info) {
    if (!self) return;
    try {
      const double value = info.revenue;
      const AdConfig& c = self->_config;
      services::AnalyticsParams params{{"ad_platform", c.secondAdServiceName},
                                       {"ad_source", info.networkName},
                                       {"ad_unit_name", info.sourceId},
                                       {"ad_format", std::string("Collapsible")},
                                       {"value", value},
                                       {"currency", info.currencyCode}};
      AnalyticsManager* analytics = AnalyticsManager::Instance.get();
      if (analytics && analytics->_isRemoteDone)
        analytics->Send(AnalyticsEventID::AD_IMPRESSION, params);
      else
        self->StartRoutine(self->SendAnalyticsImpression(std::move(params), 2));

      AdRevenueLog::Send({.platform = c.secondAdServiceName,
                          .mediationCode = c.attributionSecondServiceCode,
                          .network = info.networkName,
                          .source = info.networkName,
                          .unitName = info.sourceId,
                          .format = "Collapsible",
                          .revenue = value,
                          .currency = info.currencyCode});
    } catch (const std::exception&) {
      engine::Log::Warning("Log ad collapsible impression fail!");
    }
  };
  // Registered before Load, so an answer that arrives at once still finds its callback.
  Ads().SetCallbacks(AdFormat::CollapsibleBanner, std::move(cb));
  services::AdRequest request;
  request.extras = {{"collapsible", "bottom"}, {"collapsible_request_id", engine::NewUuidV4()}};
  Ads().Load(AdFormat::CollapsibleBanner, _adUnitId_banner, request);
  // Set once a load is requested, not when it succeeds. A banner still loading or failed is
  // therefore also destroyed before the next request.
  bannerView = true;
}

void BannerAdManager::HideBanner() {
  if (bannerView) Ads().Hide(AdFormat::CollapsibleBanner);
}

// Each retry is a new routine with a doubled wait, so the checks fall about 2, 6, 14 and 30 s
// after the impression. The number of tries has no limit.
engine::Routine BannerAdManager::SendAnalyticsImpression(services::AnalyticsParams params, float wait) {
  co_await engine::WaitForSeconds{wait};
  AnalyticsManager* analytics = AnalyticsManager::Instance.get();
  if (analytics && analytics->_isRemoteDone)
    analytics->Send(AnalyticsEventID::AD_IMPRESSION, params);
  else
    StartRoutine(SendAnalyticsImpression(std::move(params), wait * 2));
}

}  // namespace kelvora
