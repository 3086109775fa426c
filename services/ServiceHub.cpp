#include "services/ServiceHub.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/runtime/Runtime.h"

#include "services/LocalServices.h"

namespace services {

ServiceHub::ServiceHub(ServiceSet set) { Replace(std::move(set)); }
ServiceHub::~ServiceHub() = default;

void ServiceHub::Replace(ServiceSet set) {
  // Fill the gaps from a local set made for the same runtime, so every member is usable.
  if (!set.analytics || !set.attribution || !set.remoteConfig || !set.consent || !set.network || !set.ads ||
      !set.clock || !set.notifications) {
    engine::Runtime* rt = engine::Runtime::Current();
    ENGINE_ASSERT(rt, "services are installed into a running engine");
    // Past a failed assertion (release builds go on), the gaps get local services that keep to
    // memory and stay offline, on a queue of the hub's own that no frame drains.
    if (!rt && !_detachedQueue) _detachedQueue = std::make_unique<engine::MainThreadQueue>();
    ServiceSet local = rt ? MakeLocalServices(rt->mainThread(), {.dataDir = rt->config().dataDir})
                          : MakeLocalServices(*_detachedQueue, {.offline = true});
    if (!set.analytics) set.analytics = std::move(local.analytics);
    if (!set.attribution) set.attribution = std::move(local.attribution);
    if (!set.remoteConfig) set.remoteConfig = std::move(local.remoteConfig);
    if (!set.consent) set.consent = std::move(local.consent);
    if (!set.network) set.network = std::move(local.network);
    if (!set.ads) set.ads = std::move(local.ads);
    if (!set.clock) set.clock = std::move(local.clock);
    if (!set.notifications) set.notifications = std::move(local.notifications);
  }
  _set = std::move(set);
}

ServiceHub* ServiceHub::Find(engine::Runtime& runtime) { return runtime.module<ServiceHub>(); }

ServiceHub& ServiceHub::Install(engine::Runtime& runtime, ServiceSet set) {
  if (ServiceHub* hub = Find(runtime)) {
    hub->Replace(std::move(set));
    return *hub;
  }
  auto hub = std::make_unique<ServiceHub>(std::move(set));
  // Taken before the move, which leaves `hub` null.
  ServiceHub& ref = *hub;
  runtime.AddModule(std::move(hub));
  return ref;
}

ServiceHub& ServiceHub::Current() {
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) {
    ENGINE_ASSERT(rt, "services are reached from a running engine");
    // Past the report: services that keep to memory and stay offline, so the caller goes on.
    static ServiceHub detached{ServiceSet{}};
    return detached;
  }
  if (ServiceHub* hub = Find(*rt)) return *hub;
  engine::Log::Info("services: none chosen for this run; using the local ones");
  return Install(*rt, MakeLocalServices(rt->mainThread(), {.dataDir = rt->config().dataDir}));
}

void ServiceHub::OnPhase(engine::FramePhase phase, engine::Runtime& runtime) {
  if (phase != engine::FramePhase::PollInput) return;
  // The services live outside the game: their clocks run on while the application is paused.
  // (As a float, the frame's length is exactly the unscaled step of a running frame.)
  const double dt = float(runtime.time().frameSeconds);
  _set.analytics->Tick(dt);
  _set.attribution->Tick(dt);
  _set.remoteConfig->Tick(dt);
  _set.consent->Tick(dt);
  _set.network->Tick(dt);
  _set.ads->Tick(dt);
  _set.clock->Tick(dt);
  _set.notifications->Tick(dt);
}

}  // namespace services
