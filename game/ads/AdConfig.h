#pragma once
#include <string>

namespace kelvora {

// The advertising and attribution identifiers, a configuration file (assets/config/ads.json):
// the mediation service's SDK key and unit ids, the second ad service's unit ids, the names sent
// with revenue, and the attribution host. A missing file or member keeps the value below, with
// a message naming the file and the member.
struct AdConfig {
  std::string sdkKey = "local-sdk-key";
  std::string interstitialUnitId = "local-interstitial";
  std::string rewardedUnitId = "local-rewarded";
  std::string bannerUnitId = "local-banner";
  std::string countryCode = "US";               // the mediation service's configured country
  std::string mediationPlatformName = "local";  // sent as "ad_platform" with mediation revenue
  std::string appOpenUnitId = "local-app-open";
  std::string collapsibleBannerUnitId = "local-collapsible-banner";
  std::string secondAdServiceName = "local";  // "ad_platform" (and "... Network") of the second service
  std::string attributionHostName = "localhost";
  std::string attributionMediationCode = "local";      // the attribution platform's code for the mediation service
  std::string attributionSecondServiceCode = "local";  // ... and for the second ad service

  // Reads <assetsDir>/config/ads.json.
  static AdConfig Load(const std::string& assetsDir);
};

}  // namespace kelvora
