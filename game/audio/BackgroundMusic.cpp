#include "game/audio/BackgroundMusic.h"

#include "engine/scene/GameObject.h"

#include "game/audio/SoundController.h"

namespace kelvora {

ENGINE_COMPONENT(BackgroundMusic);

void BackgroundMusic::Start() {
  const SoundController* own = GetComponent<SoundController>();
  _duplicate = own && own != SoundController::ins.get();
}

void BackgroundMusic::LateUpdate() {
  if (_duplicate) return;
  // After every Start of the frame, so the switchboard has read the stored settings.
  const SoundController* sound = SoundController::ins.get();
  const bool wanted = sound && sound->OnSound && sound->OnMusic;
  if (wanted == _playing) return;
  _playing = wanted;
  if (wanted)
    SoundController::PlayBackgroundSound(&music, loop);
  else
    SoundController::StopBackgroundSound();
}

}  // namespace kelvora
