/*
 * Shows a two-button panel and passes the player's choice to a one-shot callback. Awake wires the
 * buttons, Show stores the callback, and both buttons end in Answer.
 */
#include "game/consent/ConsentForm.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include "game/ui/PanelMotion.h"

namespace kelvora {

ENGINE_COMPONENT(ConsentForm);

void ConsentForm::Awake() {
  if (btnAccept)
    btnAccept->onClick.AddListener([this] { BtnAccept(); });
  else
    engine::Log::Error("ConsentForm '" + name() + "': btnAccept is not set");
  if (btnDecline)
    btnDecline->onClick.AddListener([this] { BtnDecline(); });
  else
    engine::Log::Error("ConsentForm '" + name() + "': btnDecline is not set");
}

void ConsentForm::Show(std::function<void(bool)> answer) {
  _answer = std::move(answer);
  PanelMotion::Open(gameObject());
}

bool ConsentForm::isShowing() const { return PanelMotion::IsOpen(gameObject()); }

void ConsentForm::Answer(bool accepted) {
  // Closing comes before the callback, so a form that the callback opens again is not closed
  // straight afterwards.
  PanelMotion::Close(gameObject());
  // Taken out first: the answer may show the form again.
  if (auto answer = std::exchange(_answer, nullptr)) answer(accepted);
}

}  // namespace kelvora
