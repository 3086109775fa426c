/*
 * Turns one ad's revenue entry into the attribution platform's report and sends it through the
 * service the hub currently holds.
 */
#include "game/ads/AdRevenueLog.h"

#include <cstdio>

#include "services/ServiceHub.h"

namespace kelvora {

services::AdRevenueReport AdRevenueLog::Report(const Entry& e) {
  services::AdRevenueReport report;
  report.monetizationNetwork = e.network;
  report.mediationNetwork = e.mediationCode;
  report.revenue = e.revenue;
  report.currency = e.currency;
  report.additional = {{"ad_platform", e.platform}, {"ad_source", e.source},  {"ad_unit_name", e.unitName},
                       {"ad_format", e.format},     {"currency", e.currency}, {"value", NumberText(e.revenue)}};
  return report;
}

void AdRevenueLog::Send(const Entry& entry) {
  services::ServiceHub::Current().attribution().LogAdRevenue(Report(entry));
}

std::string AdRevenueLog::NumberText(double value) {
  // The longest "%.15g" text, such as -1.23456789012345e-308, has 22 characters, so it fits with
  // its terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

}  // namespace kelvora
