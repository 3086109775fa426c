/*
 * Walks the system's interface list for a usable one, unless the offline switch answers first.
 */
#include "services/network/LocalNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace services {

bool LocalNetworkReachability::MachineHasNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface can be listed without an address, so the pointer is tested before its family is
    // read.
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    found = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  // The loop ends by its condition, not by a return, so the list is freed on a match too.
  freeifaddrs(list);
  return found;
}

Reachability LocalNetworkReachability::reachability() {
  if (_offline) return Reachability::NotReachable;
  return MachineHasNetwork() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace services
