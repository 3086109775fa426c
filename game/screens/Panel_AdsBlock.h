#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace kelvora {

// A short full-screen panel shown just before an interstitial. The screen holder has two: the
// splash (its text as authored) and the warning, whose Cooldown counts 5, 4, ... 0, one second
// of game time apart, until the holder hides it.
class Panel_AdsBlock : public engine::Component {
 public:
  static constexpr int kCooldownFrom = 5;

  engine::Ref<engine::Text> txtCooldown;

  static void reflect(engine::Reflector& r) { r.field("txtCooldown", &Panel_AdsBlock::txtCooldown); }

  // Starts the countdown; the panel must be shown (the routine lives while it is).
  void Cooldown();

 private:
  engine::Routine ie_Cooldown();
};

}  // namespace kelvora
