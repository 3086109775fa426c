#pragma once
#include "services/network/INetworkReachability.h"

namespace services {

// The machine's own interfaces: reachable when one that is not loopback is up and running with
// an IPv4 or IPv6 address. `offline` (the executable's --offline) forces "not reachable".
class LocalNetworkReachability final : public INetworkReachability {
 public:
  explicit LocalNetworkReachability(bool offline = false) : _offline(offline) {}

  Reachability reachability() override;
  void SetOffline(bool offline) { _offline = offline; }
  bool offline() const { return _offline; }

  // The interface check alone, without the offline switch.
  static bool MachineHasNetwork();

 private:
  bool _offline;
};

}  // namespace services
