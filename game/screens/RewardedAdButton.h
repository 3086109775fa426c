#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// On a button that pays its reward through a rewarded ad: the button can be pressed only while
// that reward can be had (the network is reachable and a rewarded ad is loaded), and looks
// unavailable otherwise, as the shop's ad button does. Without it the button looked ready and a
// press did nothing: no fill, or ads never set up because the privacy form was declined.
class RewardedAdButton : public engine::Component {
 public:
  static void reflect(engine::Reflector&) {}

  void Update() override;

  // The rewarded ad a press would show is there to be shown.
  static bool RewardAvailable();
};

}  // namespace kelvora
