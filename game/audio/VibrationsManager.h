#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace kelvora {

// The vibration front. The game asks only for the light tap (a hit racer, the home screen's
// buttons); the device haptics come later, so for now the call does nothing.
class VibrationsManager : public engine::Component {
 public:
  // The first manager created; a later one leaves it in place.
  static inline engine::Ref<VibrationsManager> instance;

  void Awake() override;

  virtual void TriggerLightImpact();
};

}  // namespace kelvora
