#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// A connectivity check beside the ad layer; no game flow calls it.
class NetworkFetching : public engine::Component {
 public:
  static inline engine::Ref<NetworkFetching> Instance;  // nothing assigns it

  // Calls `action` at once with true when the device reports any network reachability.
  void CheckInternetConnection(const std::function<void(bool)>& action) const;
};

}  // namespace kelvora
