#include "game/audio/VibrationsManager.h"

namespace kelvora {

ENGINE_COMPONENT(VibrationsManager);

void VibrationsManager::Awake() {
  if (!instance) instance = this;
}

void VibrationsManager::TriggerLightImpact() {}

}  // namespace kelvora
