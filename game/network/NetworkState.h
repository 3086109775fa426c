#pragma once

namespace kelvora {

// The device's network reachability as the screens ask it: the services' own check (the
// machine's interfaces; the executable's --offline forces it off). A quick local test, no
// request goes out.
class NetworkState {
 public:
  static bool IsReachable();
};

}  // namespace kelvora
