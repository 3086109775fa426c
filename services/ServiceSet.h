/*
 * Holds one owning pointer per service interface, so whoever has the set owns the services and
 * they go away with it. The set can be moved but not copied, and a pointer is null until it is
 * filled. Members are destroyed in reverse order of declaration: notifications first, analytics
 * last.
 */
#pragma once
#include <memory>

#include "services/ads/IAdMediation.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/attribution/IAttributionService.h"
#include "services/clock/IDeviceClock.h"
#include "services/consent/IConsentService.h"
#include "services/network/INetworkReachability.h"
#include "services/notifications/INotificationService.h"
#include "services/remoteconfig/IRemoteConfig.h"

namespace services {

// One implementation of every phone service, chosen together for a run.
struct ServiceSet {
  std::unique_ptr<IAnalyticsService> analytics;
  std::unique_ptr<IAttributionService> attribution;
  std::unique_ptr<IRemoteConfig> remoteConfig;
  std::unique_ptr<IConsentService> consent;
  std::unique_ptr<INetworkReachability> network;
  std::unique_ptr<IAdMediation> ads;
  std::unique_ptr<IDeviceClock> clock;
  std::unique_ptr<INotificationService> notifications;
};

}  // namespace services
