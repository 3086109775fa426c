#pragma once
#include "engine/scene/Component.h"

namespace kelvora {

// Stand-in for the loading screen: loads the main scene on its first frame. It sits on an
// object of the Loading scene until the loading screen, which does this after its start-up
// steps, takes its place.
class BootToMain : public engine::Component {
 public:
  void Start() override;
};

}  // namespace kelvora
