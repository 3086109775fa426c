#pragma once
#include <string>
#include <vector>

#include "services/attribution/IAttributionService.h"

namespace services {

// Attribution for tests: keeps events and revenue reports in memory.
class FakeAttributionService final : public IAttributionService {
 public:
  // Room for a session's events up front, so the list does not grow mid-race.
  // The events' names get their room too (most are longer than a string keeps inline).
  FakeAttributionService() {
    events.reserve(kRoom);
    revenues.reserve(16);
    _spareNames.resize(kRoom);
    for (std::string& name : _spareNames) name.reserve(kNameRoom);
  }
  struct Event {
    std::string name;
    AttributionValues values;
  };
  void SetHostName(std::string_view host) override { hostName = host; }
  std::string deviceId() override { return id; }
  void SendEvent(std::string_view name, const AttributionValues& values) override {
    std::string kept;
    if (!_spareNames.empty()) {
      kept = std::move(_spareNames.back());
      _spareNames.pop_back();
    }
    kept.assign(name);
    events.push_back({std::move(kept), values});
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

 private:
  static constexpr size_t kRoom = 64;
  static constexpr size_t kNameRoom = 48;
  std::vector<std::string> _spareNames;
};

}  // namespace services
