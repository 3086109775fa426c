/*
 * Builds one fake for each service in the set and gives the caller both ownership and typed
 * access. MakeFakeServices creates the objects, notes their addresses, then moves the owning
 * pointers into the set. A test scripts the fakes through the raw pointers and hands the set on by
 * move, which changes the owner but not where the objects live.
 */
#pragma once
#include "services/ServiceSet.h"
#include "services/ads/FakeAdMediation.h"
#include "services/analytics/FakeAnalyticsService.h"
#include "services/attribution/FakeAttributionService.h"
#include "services/clock/FakeDeviceClock.h"
#include "services/consent/FakeConsentService.h"
#include "services/network/FakeNetworkReachability.h"
#include "services/notifications/FakeNotificationService.h"
#include "services/remoteconfig/FakeRemoteConfig.h"

namespace services {

// A full set of scriptable fakes. The pointers stay valid while the set (or the hub it was
// installed into) lives:
//   auto fakes = MakeFakeServices(rt.mainThread());
//   fakes.ads->SetFill(AdFormat::Rewarded, false);
//   ServiceHub::Install(rt, std::move(fakes.set));
struct FakeServices {
  // These eight own nothing; the set does. Once another set is installed over this one, they must
  // not be used.
  FakeAnalyticsService* analytics = nullptr;
  FakeAttributionService* attribution = nullptr;
  FakeRemoteConfig* remoteConfig = nullptr;
  FakeConsentService* consent = nullptr;
  FakeNetworkReachability* network = nullptr;
  FakeAdMediation* ads = nullptr;
  FakeDeviceClock* clock = nullptr;
  FakeNotificationService* notifications = nullptr;
  ServiceSet set;
};

inline FakeServices MakeFakeServices(engine::MainThreadQueue& queue) {
  FakeServices f;
  auto analytics = std::make_unique<FakeAnalyticsService>(queue);
  auto attribution = std::make_unique<FakeAttributionService>();
  auto remote = std::make_unique<FakeRemoteConfig>(queue);
  auto consent = std::make_unique<FakeConsentService>(queue);
  auto network = std::make_unique<FakeNetworkReachability>();
  auto ads = std::make_unique<FakeAdMediation>(queue);
  auto clock = std::make_unique<FakeDeviceClock>();
  auto notifications = std::make_unique<FakeNotificationService>();
  // The addresses are taken before the moves below, because a moved-from unique_ptr is null and
  // get() would then return nothing.
  f.analytics = analytics.get();
  f.attribution = attribution.get();
  f.remoteConfig = remote.get();
  f.consent = consent.get();
  f.network = network.get();
  f.ads = ads.get();
  f.clock = clock.get();
  f.notifications = notifications.get();
  f.set.analytics = std::move(analytics);
  f.set.attribution = std::move(attribution);
  f.set.remoteConfig = std::move(remote);
  f.set.consent = std::move(consent);
  f.set.network = std::move(network);
  f.set.ads = std::move(ads);
  f.set.clock = std::move(clock);
  f.set.notifications = std::move(notifications);
  // Returning moves or elides the struct; the fakes stay where they were allocated, so the
  // pointers still match the set.
  return f;
}

}  // namespace services
