#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// An on/off switch: a click flips isOn. Its check graphic (a tick or a knob) is drawn only
// while on.
class Toggle : public Selectable {
 public:
  bool isOn = false;
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  static void reflect(Reflector& r) {
    Selectable::reflect(r);
    r.field("isOn", &Toggle::isOn).field("graphic", &Toggle::graphic);
  }

  // Sets the state; listeners hear of it only when it changed and `notify` is set.
  void SetIsOn(bool on, bool notify = true);

  void OnEnable() override { UpdateVisuals(); }
  void OnClick() override { SetIsOn(!isOn); }

 protected:
  void UpdateVisuals() override;
};

}  // namespace engine
