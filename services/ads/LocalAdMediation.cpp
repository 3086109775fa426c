/*
 * Plays house ads on a timer and reports on them as an ad service would. OnLoad and OnShow answer
 * through the Deliver functions of the base class, Tick counts the seconds of a full-screen ad and
 * ends it at its watch time, and ShowingHouseAd and ShowingHouseBanner tell the game what to draw.
 * The closing flag marks an ad whose close is posted but not yet delivered, so that it is not
 * ended twice.
 */
#include "services/ads/LocalAdMediation.h"

namespace services {

LocalAdMediation::LocalAdMediation(engine::MainThreadQueue& queue, Options options)
    : AdMediationBase(queue), _options(options) {}

void LocalAdMediation::Initialize(const AdInitOptions& options, std::function<void()> initialized) {
  // Options are replaced until initialization has been delivered; after that a call only posts its
  // callback.
  if (!_initialized) _initOptions = options;
  DeliverInitialized(0, std::move(initialized));
}

double LocalAdMediation::watchSeconds(AdFormat format) const {
  switch (format) {
    case AdFormat::Interstitial: return _options.interstitialSeconds;
    case AdFormat::Rewarded: return _options.rewardedSeconds;
    case AdFormat::AppOpen: return _options.appOpenSeconds;
    default: return 0;
  }
}

void LocalAdMediation::OnLoad(AdFormat format) {
  if (!_options.fill) {
    DeliverLoadFailed(format, _options.loadDelay, {204, "no fill (the local ads are set to fail)"});
    return;
  }
  AdInfo info;
  info.networkName = "Local";
  info.sourceId = "local";
  info.responseInfo = "local house ad";
  DeliverLoaded(format, _options.loadDelay, info);
}

void LocalAdMediation::OnShow(AdFormat format) {
  // Both may still hold the values of the previous ad; a closing flag left true would keep Tick
  // from ever ending this one.
  _watched[size_t(format)] = 0;
  _closing[size_t(format)] = false;
  if (format == AdFormat::CollapsibleBanner) _bannerExpanded = true;
  DeliverDisplayed(format, 0);
  DeliverImpression(format, 0);
  DeliverRevenue(format, 0, _options.revenuePerImpression);
}

bool LocalAdMediation::showingFullScreen(AdFormat& format) const {
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    if (IsShowing(f)) {
      format = f;
      return true;
    }
  }
  return false;
}

void LocalAdMediation::CloseShowing(AdFormat format) {
  if (!IsShowing(format) || IsBanner(format) || _closing[size_t(format)]) return;
  // Also takes the ad out of Tick's count, so an early close is not followed by a reward.
  _closing[size_t(format)] = true;
  DeliverHidden(format, 0);
}

void LocalAdMediation::Tick(double realSeconds) {
  AdMediationBase::Tick(realSeconds);
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    const size_t i = size_t(f);
    if (!IsShowing(f) || _closing[i]) continue;
    _watched[i] += realSeconds;
    // The margin absorbs rounding: fifty ticks of 0.1 may add up to slightly less than 5, and a 5
    // second ad should still end on the fiftieth.
    if (_watched[i] + 1e-9 < watchSeconds(f)) continue;
    // Watched to the end: the reward first, then the close, as the services report them.
    if (f == AdFormat::Rewarded) DeliverReward(f, 0);
    _closing[i] = true;
    DeliverHidden(f, 0);
  }
}

}  // namespace services

namespace services {

bool LocalAdMediation::ShowingHouseAd(HouseAd& out) const {
  AdFormat format;
  if (!showingFullScreen(format)) return false;
  out = {format, _watched[size_t(format)], watchSeconds(format)};
  return true;
}

bool LocalAdMediation::ShowingHouseBanner(AdFormat& format, bool& expanded) const {
  // Only one banner is reported; with both showing, the collapsible one wins.
  for (AdFormat f : {AdFormat::CollapsibleBanner, AdFormat::Banner}) {
    if (!IsShowing(f)) continue;
    format = f;
    expanded = f == AdFormat::CollapsibleBanner && _bannerExpanded;
    return true;
  }
  return false;
}

void LocalAdMediation::CollapseHouseBanner() {
  if (!_bannerExpanded || !IsShowing(AdFormat::CollapsibleBanner)) return;
  // Cleared at once, so a second press posts nothing. The banner itself stays in Showing, and is
  // from now on reported as not expanded.
  _bannerExpanded = false;
  DeliverHidden(AdFormat::CollapsibleBanner, 0);
}

}  // namespace services
