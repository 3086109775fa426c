/*
 * Hands NetworkState's reachability answer to a callback; with an empty callback, nothing is
 * checked.
 */
#include "game/network/NetworkFetching.h"

#include "game/network/NetworkState.h"

namespace kelvora {

ENGINE_COMPONENT(NetworkFetching);

void NetworkFetching::CheckInternetConnection(const std::function<void(bool)>& action) const {
  if (action) action(NetworkState::IsReachable());
}

}  // namespace kelvora
