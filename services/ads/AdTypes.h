#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services {

// The ad formats of the game: the mediation service's interstitial, rewarded and banner units,
// and the second service's app-open ad and collapsible banner.
enum class AdFormat { Interstitial, Rewarded, Banner, AppOpen, CollapsibleBanner };
constexpr int kAdFormatCount = 5;
// interstitial, rewarded, banner, app_open, collapsible_banner. (The trace's `ad` records call
// both banners "banner".)
const char* AdFormatName(AdFormat format);
bool IsBanner(AdFormat format);

// What the service knows of one loaded or shown ad.
struct AdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string networkName;  // the network that filled it
  std::string placement;
  double revenue = 0;  // of one impression, in currencyCode
  std::string currencyCode = "USD";
  std::string responseInfo;  // the service's description of the response
  std::string sourceId;      // the filling adapter's id
};

// A full-screen ad that the game draws itself (the desktop's house ads): which, how long it has
// run and how long it runs, in real seconds.
struct HouseAd {
  AdFormat format = AdFormat::Interstitial;
  double watched = 0;
  double length = 0;
};

struct AdError {
  int code = 0;
  std::string message;
};

// Extras of a load request (the collapsible banner's placement and request id).
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
};

struct AdInitOptions {
  std::string sdkKey;
  std::string userId;
  bool hasUserConsent = false;
  bool isAgeRestrictedUser = false;
  bool doNotSell = false;
};

// What a format reports; every callback runs on the main thread and may be empty.
struct AdCallbacks {
  std::function<void(const AdInfo&)> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void(const AdInfo&)> displayed;
  std::function<void(const AdInfo&, const AdError&)> displayFailed;
  std::function<void(const AdInfo&)> clicked;
  std::function<void(const AdInfo&)> hidden;  // closed by the player
  std::function<void(const AdInfo&)> revenuePaid;
  std::function<void(const AdInfo&)> rewardReceived;  // rewarded only
  std::function<void(const AdInfo&)> impression;      // impression recorded
};

}  // namespace services
