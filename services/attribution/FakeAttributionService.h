#pragma once
#include <string>
#include <vector>

#include "services/attribution/IAttributionService.h"

namespace services {

// Attribution for tests: keeps events and revenue reports in memory.
class FakeAttributionService final : public IAttributionService {
 public:
  // Room for a session's events up front, so the list does not grow mid-race.
  FakeAttributionService() {
    events.reserve(64);
    revenues.reserve(16);
  }
  struct Event {
    std::string name;
    AttributionValues values;
  };
  void SetHostName(std::string_view host) override { hostName = host; }
  std::string deviceId() override { return id; }
  void SendEvent(std::string_view name, const AttributionValues& values) override {
    events.push_back({std::string(name), values});
  }
  void LogAdRevenue(const AdRevenueReport& report) override { revenues.push_back(report); }

  // Names of the events sent, in order.
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const Event& e : events) names.push_back(e.name);
    return names;
  }

  std::string id = "fake-device";
  std::string hostName;
  std::vector<Event> events;
  std::vector<AdRevenueReport> revenues;
};

}  // namespace services
