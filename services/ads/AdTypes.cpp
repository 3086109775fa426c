/*
 * Gives ad formats their lower-case text names and tells banners from full-screen ads; a value
 * outside the enum is named "unknown" instead of returning null.
 */
#include "services/ads/AdTypes.h"

namespace services {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::AppOpen: return "app_open";
    case AdFormat::CollapsibleBanner: return "collapsible_banner";
  }
  return "unknown";
}

bool IsBanner(AdFormat format) { return format == AdFormat::Banner || format == AdFormat::CollapsibleBanner; }

}  // namespace services
