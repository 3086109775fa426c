#pragma once
#include <any>
#include <vector>

#include "engine/scene/Component.h"

#include "game/foundation/MulticastDelegate.h"

namespace kelvora {

// Hosts the delegate kinds of the game's loosely coupled events. The component itself has no
// behaviour; it exists so scenes can carry it like any other type. Payloads are "any object":
// a subscriber checks what it got with std::any_cast.
class ActionEvent : public engine::Component {
 public:
  using NoParam = MulticastDelegate<>;
  using OneParam = MulticastDelegate<const std::any& /*obj*/>;
  using TwoParam = MulticastDelegate<const std::any& /*obj*/, const std::any& /*obj1*/>;
  using MultiParam = MulticastDelegate<const std::vector<std::any>& /*objs*/>;
};

}  // namespace kelvora
