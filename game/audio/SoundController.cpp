#include "game/audio/SoundController.h"

namespace kelvora {

ENGINE_COMPONENT(SoundController);

void SoundController::Awake() {
  if (!ins) ins = this;
}

void SoundController::Sound_Hit() {}

void SoundController::Sound_MoveBridge() {}

}  // namespace kelvora
