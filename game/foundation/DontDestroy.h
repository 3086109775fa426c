#pragma once
#include "engine/scene/Component.h"

namespace kelvora {

// Placed on an object that must survive scene loads; it has no fields.
class DontDestroy : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace kelvora
