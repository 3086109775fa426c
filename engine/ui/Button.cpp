#include "engine/ui/Button.h"

namespace engine {

ENGINE_COMPONENT(Button);

bool Button::Press() {
  if (!IsInteractable()) return false;
  OnClick();
  return true;
}

}  // namespace engine
