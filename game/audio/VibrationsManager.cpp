/*
 * Passes haptic requests to the engine from one persistent manager, which claims the static
 * instance and prepares haptics in Awake. The vibrate and light triggers first consult the sound
 * controller's setting; the others do not.
 */
#include "game/audio/VibrationsManager.h"

#include "engine/haptics/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/audio/SoundController.h"

namespace kelvora {

ENGINE_COMPONENT(VibrationsManager);

namespace {
// A missing controller counts as vibration off. The flag is read afresh on each call, so a changed
// setting applies from the next request.
bool VibrationOn() {
  SoundController* sound = SoundController::ins.get();
  return sound && sound->OnVibration;
}
}  // namespace

void VibrationsManager::Awake() {
  engine::GameObject* go = gameObject();
  if (instance) {
    go->world().Destroy(go);
    return;
  }
  instance = this;
  go->world().DontDestroyOnLoad(go);
  engine::Haptics::Prepare();
}

void VibrationsManager::TriggerDefault() { engine::Haptics::Play(engine::HapticKind::Default); }

void VibrationsManager::TriggerVibrate() {
  if (VibrationOn()) engine::Haptics::Play(engine::HapticKind::Vibrate);
}

void VibrationsManager::TriggerSelection() { engine::Haptics::Play(engine::HapticKind::Selection); }
void VibrationsManager::TriggerSuccess() { engine::Haptics::Play(engine::HapticKind::Success); }
void VibrationsManager::TriggerWarning() { engine::Haptics::Play(engine::HapticKind::Warning); }
void VibrationsManager::TriggerFailure() { engine::Haptics::Play(engine::HapticKind::Failure); }

void VibrationsManager::TriggerLightImpact() {
  // Goes through the virtual default trigger, so a subclass that overrides TriggerDefault changes
  // the light tap too.
  if (VibrationOn()) TriggerDefault();
}

void VibrationsManager::TriggerMediumImpact() { engine::Haptics::Play(engine::HapticKind::MediumImpact); }
void VibrationsManager::TriggerHeavyImpact() { engine::Haptics::Play(engine::HapticKind::HeavyImpact); }

}  // namespace kelvora
