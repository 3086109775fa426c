/*
 * Passes animation clip events from the model node up to the Animal two levels above, which it
 * looks up again at each enable.
 */
#include "game/animals/AnimalEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalEvent);

void AnimalEvent::OnEnable() {
  engine::Transform* parent = transform()->parent();
  engine::Transform* root = parent ? parent->parent() : nullptr;
  mng = root ? root->gameObject()->GetComponent<Animal>() : nullptr;
  if (!mng)
    engine::Log::Error("animal model '" + gameObject()->name() +
                       "': no Animal two levels up; its clip events and contacts are ignored");
}

void AnimalEvent::Evt_IdleEnd() {
  if (mng) mng->EvtIdleEnd();
}

void AnimalEvent::Evt_DiedEnd() {
  if (mng) mng->DieEnd();
}

// Returns true for the two events handled here, even when no Animal was found, and false for other
// names.
bool AnimalEvent::OnAnimationEvent(const std::string& name) {
  if (name == "Evt_IdleEnd") {
    Evt_IdleEnd();
    return true;
  }
  if (name == "Evt_DiedEnd") {
    Evt_DiedEnd();
    return true;
  }
  return false;
}

}  // namespace kelvora
