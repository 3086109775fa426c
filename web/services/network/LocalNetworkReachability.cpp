// The browser says whether the device is online (navigator.onLine); it has no interfaces to
// look at. Under Node.js there is no navigator, and the host is taken to be online.
#include "services/network/LocalNetworkReachability.h"

#include <emscripten.h>

namespace services {

bool LocalNetworkReachability::MachineHasNetwork() {
  return EM_ASM_INT({
    if (typeof navigator === 'undefined' || typeof navigator.onLine === 'undefined') return 1;
    return navigator.onLine ? 1 : 0;
  }) != 0;
}

Reachability LocalNetworkReachability::reachability() {
  if (_offline) return Reachability::NotReachable;
  return MachineHasNetwork() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace services
