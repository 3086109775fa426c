/*
 * Counts each check and posts the status held at that moment; changing it later does not alter an
 * answer already waiting.
 */
#include "services/analytics/FakeAnalyticsService.h"

namespace services {

void FakeAnalyticsService::CheckDependencies(std::function<void(AnalyticsStatus)> done) {
  ++dependencyChecks;
  _poster.Post(dependencyDelay, [done = std::move(done), s = status] {
    if (done) done(s);
  });
}

}  // namespace services
