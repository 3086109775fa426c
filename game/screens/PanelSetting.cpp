/*
 * Draws two on/off switches straight from the sound controller and passes taps back to it. No copy
 * of either setting is kept here: a tap changes the controller, then ResetUI redraws both switches
 * from what it now holds. The same redraw runs whenever the panel is enabled.
 */
#include "game/screens/PanelSetting.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "game/audio/SoundController.h"
#include "game/screens/Panel_Rate.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(PanelSetting);

namespace {
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (button) button->onClick.AddListener(std::move(handler));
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
  if (SoundController* sound = SoundController::ins.get()) sound->ChangeSound();
  ResetUI();
}

void PanelSetting::OnClickVibra() {
  if (SoundController* sound = SoundController::ins.get()) sound->ChangeVibration();
  ResetUI();
}

// With no sound controller both switches are drawn off.
void PanelSetting::ResetUI() {
  const SoundController* sound = SoundController::ins.get();
  ShowSwitch(imgSound, sound && sound->OnSound);
  ShowSwitch(imgVibra, sound && sound->OnVibration);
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
  // Half the width difference less the inset: a track 120 wide with a knob 40 wide gives 40 - 10 =
  // 30, so the knob sits at 30 or -30. The floor of 0 centres a knob nearly as wide as its track;
  // a negative travel would swap the two ends.
  const float travel = std::max(0.0f, (track->sizeDelta.x - knob->sizeDelta.x) * 0.5f - kKnobInset);
  knob->anchoredPosition.x = on ? travel : -travel;
}

void PanelSetting::BtnRate() {
  if (Panel_Rate* rate = Panel_Rate::Instance()) rate->OnShow();
}

void PanelSetting::OnClose() { PanelMotion::Close(gameObject()); }

}  // namespace kelvora
