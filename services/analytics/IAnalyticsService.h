#pragma once
#include <functional>
#include <string_view>

#include "services/Service.h"
#include "services/analytics/AnalyticsParam.h"

namespace services {

// Whether the analytics platform can be used on this device.
enum class AnalyticsStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* AnalyticsStatusName(AnalyticsStatus status);

// The analytics platform: receives the game's events. Every callback runs on the main thread.
class IAnalyticsService : public Service {
 public:
  // Checks (and on a phone repairs) what the platform needs; `done` gets the outcome on a later
  // frame.
  virtual void CheckDependencies(std::function<void(AnalyticsStatus)> done) = 0;
  // Inactivity after which the platform counts a new visit.
  virtual void SetSessionTimeout(double seconds) = 0;
  virtual void LogEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

}  // namespace services
