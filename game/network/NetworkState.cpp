/*
 * Forwards each query to the current service hub, caching nothing.
 */
#include "game/network/NetworkState.h"

#include "services/ServiceHub.h"

namespace kelvora {

bool NetworkState::IsReachable() { return services::ServiceHub::Current().network().IsReachable(); }

}  // namespace kelvora
