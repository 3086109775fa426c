#pragma once
#include <string>

#include "services/attribution/IAttributionService.h"

namespace kelvora {

// How every ad format tells the attribution platform what an ad earned: one report, its extra
// values always in the same order (ad_platform, ad_source, ad_unit_name, ad_format, currency,
// value).
class AdRevenueLog {
 public:
  struct Entry {
    std::string platform;       // ad_platform: the ad service's name
    std::string mediationCode;  // the attribution platform's code for that service
    std::string network;        // the network that filled the ad
    std::string source;         // ad_source
    std::string unitName;       // ad_unit_name
    std::string format;         // ad_format
    double revenue = 0;         // in `currency`
    std::string currency = "USD";
  };

  static services::AdRevenueReport Report(const Entry& entry);
  // Sends Report(entry) to the run's attribution service.
  static void Send(const Entry& entry);
  // A revenue as text with every digit a double holds ("%.15g"): 0.002, not 0.002000.
  static std::string NumberText(double value);
};

}  // namespace kelvora
