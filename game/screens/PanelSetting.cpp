#include "game/screens/PanelSetting.h"

#include "engine/scene/GameObject.h"
#include "game/audio/SoundController.h"
#include "game/profile/StoredKeys.h"
#include "game/screens/Panel_Rate.h"

namespace kelvora {

ENGINE_COMPONENT(PanelSetting);

namespace {
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
}

// The sound controller owns the switches; the stored keys are where they live between runs.
// The controller reads them once when it starts, so the stored value is what a switch is.
bool Flip(const StoredKey& key) {
  const bool on = !StoredKeys::GetFlag(key);
  StoredKeys::SetFlag(key, on);
  return on;
}
}  // namespace

void PanelSetting::Awake() {
  Listen(btnSound, [this] { OnClickSound(); });
  Listen(btnVibra, [this] { OnClickVibra(); });
  Listen(btnRate, [this] { BtnRate(); });
  Listen(btnClose, [this] { OnClose(); });
}

void PanelSetting::OnEnable() { ResetUI(); }

void PanelSetting::OnClickSound() {
  const bool on = Flip(StoredKeys::SOUND);
  if (SoundController* sound = SoundController::ins.get()) sound->OnSound = on;
  ResetUI();
}

void PanelSetting::OnClickVibra() {
  const bool on = Flip(StoredKeys::VIBRATION);
  if (SoundController* sound = SoundController::ins.get()) sound->OnVibration = on;
  ResetUI();
}

void PanelSetting::ResetUI() {
  if (imgSound) imgSound->color = StoredKeys::GetFlag(StoredKeys::SOUND) ? c_On : c_Off;
  if (imgVibra) imgVibra->color = StoredKeys::GetFlag(StoredKeys::VIBRATION) ? c_On : c_Off;
}

void PanelSetting::BtnRate() {
  if (Panel_Rate* rate = Panel_Rate::Instance()) rate->OnShow();
}

void PanelSetting::OnClose() { gameObject()->SetActive(false); }

}  // namespace kelvora
