#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/Service.h"

namespace services {

// Texts handed to the attribution platform, in the order given.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

// One advertisement revenue report.
struct AdRevenueReport {
  std::string monetizationNetwork;  // the network that filled the ad
  std::string mediationNetwork;     // the attribution platform's code for the ad service
  double revenue = 0;               // in `currency`
  std::string currency = "USD";
  AttributionValues additional;
};

// The attribution platform: in-app events and ad revenue. Called on the main thread.
class IAttributionService : public Service {
 public:
  // The platform's endpoint host (configuration).
  virtual void SetHostName(std::string_view host) = 0;
  // This device's id on the platform; stable across runs on the same data folder.
  virtual std::string deviceId() = 0;
  virtual void SendEvent(std::string_view name, const AttributionValues& values) = 0;
  virtual void LogAdRevenue(const AdRevenueReport& report) = 0;
};

}  // namespace services
