// The machine's own network check, and the --offline switch that overrides it.
#include <gtest/gtest.h>

#include "services/LocalServices.h"
#include "services/ServiceHub.h"
#include "services/network/LocalNetworkReachability.h"

#include "tests/services/ServiceRun.h"

namespace services {
namespace {

// Checks that nothing is reachable while the offline switch is on, and that otherwise the answer
// follows the machine's own interfaces. The switch is set by three routes: the constructor,
// SetOffline on a live object, and the offline option passed through MakeLocalServices to the
// installed hub.
class LocalNetworkReachabilityTest : public test::ServiceRun {};

TEST_F(LocalNetworkReachabilityTest, OfflineIsNeverReachable) {
  LocalNetworkReachability net(true);
  EXPECT_EQ(net.reachability(), Reachability::NotReachable);
  EXPECT_FALSE(net.IsReachable());
}

TEST_F(LocalNetworkReachabilityTest, OnlineFollowsTheMachinesInterfaces) {
  LocalNetworkReachability net(false);
  // The expected value is asked of the machine at run time, so the test holds on hosts with and
  // without a network.
  const bool up = LocalNetworkReachability::MachineHasNetwork();
  EXPECT_EQ(net.IsReachable(), up);
  EXPECT_EQ(net.reachability(), up ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable);
  net.SetOffline(true);
  EXPECT_FALSE(net.IsReachable());
}

TEST_F(LocalNetworkReachabilityTest, TheExecutablesOfflineOptionReachesTheHub) {
  ServiceHub& hub =
      ServiceHub::Install(*rt, MakeLocalServices(rt->mainThread(), {.dataDir = folder.root(), .offline = true}));
  EXPECT_FALSE(hub.network().IsReachable());
}

}  // namespace
}  // namespace services
