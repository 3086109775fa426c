#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A control that runs its listeners when clicked: pressed, then released over it. Listeners
// are added in code (AddListener in the screen's Awake or Start).
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  static void reflect(Reflector& r) { Selectable::reflect(r); }

  void OnClick() override { onClick.Invoke(); }
};

}  // namespace engine
