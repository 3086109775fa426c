#pragma once
#include <memory>

#include "engine/core/EngineModule.h"

#include "services/ServiceSet.h"

namespace engine {
class MainThreadQueue;
class Runtime;
}  // namespace engine

namespace services {

// The phone services of one run, owned by its engine as a module, so they outlive every game
// object and are ticked at the start of each frame (after the main-thread queue is drained).
// The executable installs the local set (LocalServices.h), tests install fakes
// (FakeServices.h); game code reaches them only through here:
//   services::ServiceHub::Current().analytics().LogEvent(...)
class ServiceHub final : public engine::EngineModule {
 public:
  explicit ServiceHub(ServiceSet set);
  ~ServiceHub() override;

  // Makes `set` the services of `runtime`, in place of any chosen before (work the old ones had
  // posted but not yet delivered is dropped). Any member left empty gets its local
  // implementation.
  static ServiceHub& Install(engine::Runtime& runtime, ServiceSet set);
  // The services of the running engine. When none were chosen for it, the local set (in the
  // engine's data folder, online) is installed on first use, with a line in the log.
  static ServiceHub& Current();
  static ServiceHub* Find(engine::Runtime& runtime);

  IAnalyticsService& analytics() const { return *_set.analytics; }
  IAttributionService& attribution() const { return *_set.attribution; }
  IRemoteConfig& remoteConfig() const { return *_set.remoteConfig; }
  IConsentService& consent() const { return *_set.consent; }
  INetworkReachability& network() const { return *_set.network; }
  IAdMediation& ads() const { return *_set.ads; }
  IDeviceClock& clock() const { return *_set.clock; }
  INotificationService& notifications() const { return *_set.notifications; }

  void OnPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

 private:
  void Replace(ServiceSet set);
  // Only for a hub made outside a running engine (a programming error): the queue its local
  // services post to.
  std::unique_ptr<engine::MainThreadQueue> _detachedQueue;
  ServiceSet _set;
};

}  // namespace services
