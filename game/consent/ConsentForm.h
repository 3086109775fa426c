#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace kelvora {

// The consent form of the desktop consent service: a panel that asks whether ads may be
// personalised and requested, with an accept and a decline button. It is shown while game time
// stands still (the consent step pauses it), so it does nothing that waits on game time.
class ConsentForm : public engine::Component {
 public:
  engine::Ref<engine::Button> btnAccept;
  engine::Ref<engine::Button> btnDecline;

  static void reflect(engine::Reflector& r) {
    r.field("btnAccept", &ConsentForm::btnAccept).field("btnDecline", &ConsentForm::btnDecline);
  }

  void Awake() override;

  // Shows the panel; `answer` hears the player's choice once (true: accepted), then the panel
  // hides. Showing it again while open replaces the pending answer.
  void Show(std::function<void(bool accepted)> answer);
  bool isShowing() const;

  void BtnAccept() { Answer(true); }
  void BtnDecline() { Answer(false); }

 private:
  void Answer(bool accepted);
  std::function<void(bool)> _answer;
};

}  // namespace kelvora
