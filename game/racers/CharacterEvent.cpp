/*
 * Passes animation-clip events from a skin model to the racer wearing it and switches the two
 * booster flames; a model without a racer ignores its events.
 */
#include "game/racers/CharacterEvent.h"

#include "game/racers/CharacterBase.h"

namespace kelvora {

ENGINE_COMPONENT(CharacterEvent);

void CharacterEvent::reflect(engine::Reflector& r) {
  r.field("main", &CharacterEvent::main);
  r.field("transHead", &CharacterEvent::transHead);
  r.field("OLeft", &CharacterEvent::OLeft);
  r.field("ORight", &CharacterEvent::ORight);
}

void CharacterEvent::Event_Kick() {
  if (main) main->OnKick();
}

void CharacterEvent::None() {
  if (main && main->anim) main->anim->SetInteger("stage", -1);
}

void CharacterEvent::SetBooster(bool b) {
  if (OLeft) OLeft->SetActive(b);
  if (ORight) ORight->SetActive(b);
}

// A known name returns true even when main is not set; an unknown one returns false.
bool CharacterEvent::OnAnimationEvent(const std::string& name) {
  if (name == "Event_Kick") {
    Event_Kick();
    return true;
  }
  if (name == "None") {
    None();
    return true;
  }
  return false;
}

}  // namespace kelvora
