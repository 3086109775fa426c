#pragma once
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Base of the controls the pointer presses (Button, Toggle, InputField, Slider). A control
// gets a press when the top-most raycast target under the pointer is its own graphic or one
// below it in the hierarchy. It shows its state by tinting its target graphic (the Graphic on
// its own object unless set): normal, pressed while held, disabled while not interactable.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  static void reflect(Reflector& r) {
    r.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
  }

  // Active, enabled, interactable, and no group above says otherwise.
  bool IsInteractable() const;
  // Interactable, and no group above it holds presses (CanvasGroup::holdsPresses).
  bool TakesPresses() const;
  bool isPressed() const { return _pressed; }

  // Pointer moments, called by the UI system with screen positions. A click is a release over
  // the control that was pressed; it arrives after OnPointerUp.
  virtual void OnPointerDown(glm::vec2 screen) {}
  virtual void OnDrag(glm::vec2 screen) {}
  virtual void OnPointerUp(glm::vec2 screen) {}
  virtual void OnClick() {}

  // Called by the UI system.
  void SetPressed(bool pressed) { _pressed = pressed; }
  // Before drawing, each frame: writes the state's colour onto the target graphic and lets
  // the control bring its other visuals up to date with fields set directly.
  void Refresh();

  void OnDisable() override;

 protected:
  Graphic* target() const;
  virtual void UpdateVisuals() {}

 private:
  bool _pressed = false;
};

}  // namespace engine
