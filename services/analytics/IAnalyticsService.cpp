/*
 * Turns an analytics status into text spelled like its enumerator; a value outside the enum gives
 * "Unknown", so the result is never null.
 */
#include "services/analytics/IAnalyticsService.h"

namespace services {

const char* AnalyticsStatusName(AnalyticsStatus status) {
  switch (status) {
    case AnalyticsStatus::Available: return "Available";
    case AnalyticsStatus::UnavailableDisabled: return "UnavailableDisabled";
    case AnalyticsStatus::UnavailableMissing: return "UnavailableMissing";
    case AnalyticsStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

}  // namespace services
