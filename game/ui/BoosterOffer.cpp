/*
 * Runs a yes/no question that holds game time at 0 until it is answered. Ask stores the callback
 * and the time scale it found; both buttons end in Close, which restores that scale. BtnYes, BtnNo
 * and OnDisable act only while _asking is set, so a press during the closing motion does nothing.
 */
#include "game/ui/BoosterOffer.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include "game/audio/SoundController.h"
#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(BoosterOffer);

void BoosterOffer::Awake() {
  if (btnYes) btnYes->onClick.AddListener([this] { BtnYes(); });
  if (btnNo) btnNo->onClick.AddListener([this] { BtnNo(); });
  if (!btnYes || !btnNo)
    engine::Log::Error("BoosterOffer '" + name() + "': btnYes and btnNo must be set; the question cannot be answered");
}

void BoosterOffer::OnDisable() {
  if (!_asking) return;
  _onYes = nullptr;
  _asking = false;
  if (engine::Time::timeScale() == 0) engine::Time::setTimeScale(_timeScaleBefore);
}

void BoosterOffer::Ask(Action onYes) {
  // Closing the old question restores its time scale first; otherwise 0 would be saved below as
  // the scale to return to.
  if (_asking) BtnNo();
  _onYes = std::move(onYes);
  _asking = true;
  _timeScaleBefore = engine::Time::timeScale();
  engine::Time::setTimeScale(0);
  PanelMotion::Open(gameObject());
}

void BoosterOffer::Close() {
  _asking = false;
  if (engine::Time::timeScale() == 0) engine::Time::setTimeScale(_timeScaleBefore);
  PanelMotion::Close(gameObject());
}

void BoosterOffer::BtnYes() {
  if (!_asking) return;
  if (SoundController* sound = SoundController::ins.get()) sound->UI_Click();
  Close();
  // Emptied before the call, so a callback that calls Ask again keeps its new action.
  if (Action yes = std::exchange(_onYes, nullptr)) yes();
}

void BoosterOffer::BtnNo() {
  if (!_asking) return;
  if (SoundController* sound = SoundController::ins.get()) sound->UI_Click();
  _onYes = nullptr;
  Close();
}

}  // namespace kelvora
