#pragma once
#include <cstdint>
#include <string>

#include "services/ServiceSet.h"
#include "services/ads/LocalAdMediation.h"

namespace engine {
class MainThreadQueue;
}

namespace services {

struct LocalServiceOptions {
  // The data folder; empty: nothing is written (the services keep to memory).
  std::string dataDir;
  // --offline: the network is reported unreachable.
  bool offline = false;
  // Where remote configuration is fetched from: an http(s) address or a file; empty: the file
  // remote_config.json in the data folder.
  std::string remoteConfigSource;
  double remoteConfigTimeoutSeconds = 10;
  LocalAdMediation::Options ads;
  // --now: the local wall clock at start, in local seconds (IDeviceClock); < 0: the system's.
  int64_t nowLocalSeconds = -1;
};

// The desktop implementations, writing to the data folder:
//   analytics.jsonl, attribution.jsonl, device_id, consent.json, notifications.json; read:
//   remote_config.json.
ServiceSet MakeLocalServices(engine::MainThreadQueue& queue, const LocalServiceOptions& options);

}  // namespace services
