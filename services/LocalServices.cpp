/*
 * Builds a full set of desktop services from one options struct, handing the main-thread queue to
 * those that take it. ServiceHub installs the set whole when none was chosen, or takes single
 * services from it to fill gaps.
 */
#include "services/LocalServices.h"

#include "engine/runtime/Runtime.h"

#include "services/ServiceHub.h"
#include "services/analytics/LocalAnalyticsService.h"
#include "services/attribution/LocalAttributionService.h"
#include "services/clock/LocalDeviceClock.h"
#include "services/consent/LocalConsentService.h"
#include "services/network/LocalNetworkReachability.h"
#include "services/notifications/LocalNotificationService.h"
#include "services/remoteconfig/LocalRemoteConfig.h"

namespace services {

ServiceSet MakeLocalServices(engine::MainThreadQueue& queue, const LocalServiceOptions& o) {
  // With no data folder the path stays empty; joining anyway would give "/consent.json", a file at
  // the root of the disk.
  auto file = [&](const char* name) { return o.dataDir.empty() ? std::string() : o.dataDir + "/" + name; };
  ServiceSet set;
  set.analytics = std::make_unique<LocalAnalyticsService>(queue, file("analytics.jsonl"));
  set.attribution = std::make_unique<LocalAttributionService>(o.dataDir);
  set.remoteConfig = std::make_unique<LocalRemoteConfig>(
      queue, o.remoteConfigSource.empty() ? file("remote_config.json") : o.remoteConfigSource,
      o.remoteConfigTimeoutSeconds);
  set.consent = std::make_unique<LocalConsentService>(queue, file("consent.json"));
  set.network = std::make_unique<LocalNetworkReachability>(o.offline);
  set.ads = std::make_unique<LocalAdMediation>(queue, o.ads);
  set.clock = std::make_unique<LocalDeviceClock>(o.nowLocalSeconds);
  // The notifications read whichever clock the running hub holds (a test may give its own).
  set.notifications = std::make_unique<LocalNotificationService>(file("notifications.json"), [] {
    // Looked up on each call: the set is moved into a hub later and ServiceHub::Replace can swap
    // its clock, so a pointer to set.clock could dangle.
    engine::Runtime* rt = engine::Runtime::Current();
    ServiceHub* hub = rt ? ServiceHub::Find(*rt) : nullptr;
    // With no runtime or hub to ask, the system's time answers instead.
    return hub ? hub->clock().LocalSeconds() : LocalDeviceClock::SystemLocalSeconds();
  });
  return set;
}

}  // namespace services
