/*
 * Wires a button at Awake so that a click hides the target object.
 */
#include "game/screens/HideOnClick.h"

#include "engine/core/Log.h"

namespace kelvora {

ENGINE_COMPONENT(HideOnClick);

void HideOnClick::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  if (!button || !target) {
    engine::Log::Error("HideOnClick on '" + name() + "': needs a button and a target to hide");
    return;
  }
  button->onClick.AddListener([this] {
    // The target may have gone since Awake, so it is checked again.
    if (target) target->SetActive(false);
  });
}

}  // namespace kelvora
