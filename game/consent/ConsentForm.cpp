#include "game/consent/ConsentForm.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(ConsentForm);

void ConsentForm::Awake() {
  if (btnAccept) btnAccept->onClick.AddListener([this] { BtnAccept(); });
  else engine::Log::Error("ConsentForm '" + name() + "': btnAccept is not set");
  if (btnDecline) btnDecline->onClick.AddListener([this] { BtnDecline(); });
  else engine::Log::Error("ConsentForm '" + name() + "': btnDecline is not set");
}

void ConsentForm::Show(std::function<void(bool)> answer) {
  _answer = std::move(answer);
  gameObject()->SetActive(true);
}

bool ConsentForm::isShowing() const { return gameObject()->activeInHierarchy(); }

void ConsentForm::Answer(bool accepted) {
  gameObject()->SetActive(false);
  // Taken out first: the answer may show the form again.
  if (auto answer = std::exchange(_answer, nullptr)) answer(accepted);
}

}  // namespace kelvora
