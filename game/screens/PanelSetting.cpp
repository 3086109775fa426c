#include "game/screens/PanelSetting.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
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
  ShowSwitch(imgSound, StoredKeys::GetFlag(StoredKeys::SOUND));
  ShowSwitch(imgVibra, StoredKeys::GetFlag(StoredKeys::VIBRATION));
}

void PanelSetting::ShowSwitch(const engine::Ref<engine::Image>& image, bool on) const {
  if (!image) return;
  image->color = on ? c_On : c_Off;
  // A knob (the image's first child) sits at the end the switch is turned to.
  engine::Transform* t = image->transform();
  if (t->childCount() == 0) return;
  auto* knob = t->GetChild(0)->gameObject()->GetComponent<engine::RectTransform>();
  auto* track = image->GetComponent<engine::RectTransform>();
  if (!knob || !track) return;
  const float travel = std::max(0.0f, (track->sizeDelta.x - knob->sizeDelta.x) * 0.5f - kKnobInset);
  knob->anchoredPosition.x = on ? travel : -travel;
}

void PanelSetting::BtnRate() {
  if (Panel_Rate* rate = Panel_Rate::Instance()) rate->OnShow();
}

void PanelSetting::OnClose() { gameObject()->SetActive(false); }

}  // namespace kelvora
