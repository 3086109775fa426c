/*
 * Answers with the state a test has set and counts the queries, so a test can check how often the
 * network was asked about.
 */
#pragma once
#include "services/network/INetworkReachability.h"

namespace services {

// Reachability for tests: whatever `state` says.
class FakeNetworkReachability final : public INetworkReachability {
 public:
  Reachability state = Reachability::ViaLocalAreaNetwork;
  void SetReachable(bool reachable) {
    state = reachable ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
  }
  Reachability reachability() override {
    ++checks;
    return state;
  }
  // Calls to IsReachable count too, since it goes through reachability().
  int checks = 0;
};

}  // namespace services
