/*
 * Keeps the check graphic's enabled flag equal to isOn, updating it before listeners hear of a
 * change.
 */
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on, bool notify) {
  const bool changed = on != isOn;
  isOn = on;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(isOn);
}

void Toggle::UpdateVisuals() {
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn) g->setEnabled(isOn);
}

}  // namespace engine
