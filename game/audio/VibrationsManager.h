#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// The vibration front. The game asks only for the light tap (a hit racer, the pay-snow sound,
// the home screen's buttons), which honours the vibration setting of the sound switchboard and
// gives the device's default vibration. The first manager lives for the whole application; a
// later one removes its own object.
class VibrationsManager : public engine::Component {
 public:
  // The first manager created.
  static inline engine::Ref<VibrationsManager> instance;

  void Awake() override;

  // The device's default vibration.
  virtual void TriggerDefault();
  // A plain vibration; honours the setting.
  virtual void TriggerVibrate();
  // These ask for their haptic kind without looking at the setting; the game calls none of them.
  virtual void TriggerSelection();
  virtual void TriggerSuccess();
  virtual void TriggerWarning();
  virtual void TriggerFailure();
  // The default vibration when vibration is on.
  virtual void TriggerLightImpact();
  virtual void TriggerMediumImpact();
  virtual void TriggerHeavyImpact();
};

}  // namespace kelvora
