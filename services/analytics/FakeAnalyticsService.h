#pragma once
#include <string>
#include <vector>

#include "services/DelayedPoster.h"
#include "services/analytics/IAnalyticsService.h"

namespace services {

// Analytics for tests: keeps every event in memory; the dependency check answers with `status`
// after `dependencyDelay` real seconds (0: on the next frame).
class FakeAnalyticsService final : public IAnalyticsService {
 public:
  struct Event {
    std::string name;
    AnalyticsParams params;
  };
  explicit FakeAnalyticsService(engine::MainThreadQueue& queue) : _poster(queue) {}

  AnalyticsStatus status = AnalyticsStatus::Available;
  double dependencyDelay = 0;

  void CheckDependencies(std::function<void(AnalyticsStatus)> done) override;
  void SetSessionTimeout(double seconds) override { sessionTimeout = seconds; }
  void LogEvent(std::string_view name, const AnalyticsParams& params) override {
    events.push_back({std::string(name), params});
  }
  void Tick(double realSeconds) override { _poster.Tick(realSeconds); }

  std::vector<Event> events;
  double sessionTimeout = -1;
  int dependencyChecks = 0;

 private:
  DelayedPoster _poster;
};

}  // namespace services
