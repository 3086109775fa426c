#pragma once
#include "services/Service.h"

namespace services {

// How the device reaches a network, as a phone reports it.
enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

// The device's network reachability. A quick local check (no request goes out); callers ask on
// events and once a second, not every frame.
class INetworkReachability : public Service {
 public:
  virtual Reachability reachability() = 0;
  bool IsReachable() { return reachability() != Reachability::NotReachable; }
};

}  // namespace services
