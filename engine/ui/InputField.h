#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A one-line editable text. A click focuses it (one field at a time) with the caret at the
// end; typed characters (Input::inputString) go in at the caret, Backspace and Delete remove
// one character, Left, Right, Home and End move the caret; Enter, a press elsewhere or
// deactivating the field ends the edit. The value shows in `textComponent`; `placeholder`
// shows while the value is empty.
class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  std::string text;
  int characterLimit = 0;  // characters (not bytes); 0 for no limit
  Color caretColor = Color::Black();
  float caretWidth = 3;  // reference pixels

  UiEvent<const std::string&> onValueChanged;  // after every change by typing or SetText
  UiEvent<const std::string&> onEndEdit;       // when an edit ends

  static void reflect(Reflector& r) {
    Selectable::reflect(r);
    r.field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("caretColor", &InputField::caretColor)
        .field("caretWidth", &InputField::caretWidth);
  }

  // Replaces the value (cut to the limit); listeners hear of a change when `notify` is set.
  void SetText(std::string value, bool notify = true);

  bool isFocused() const { return _focused; }
  size_t caretPosition() const { return _caret; }  // byte index into text
  void ActivateInputField();
  void DeactivateInputField();

  // While focused, once a frame (the UI system calls it after the pointer).
  void ProcessTyping();

  void OnClick() override { ActivateInputField(); }
  void OnEnable() override { UpdateVisuals(); }
  void OnDisable() override;

 protected:
  void UpdateVisuals() override;

 private:
  friend class UiSystem;
  void BeginEdit();  // called by the UI system when this field takes the focus
  void EndEdit();    // called by the UI system when it loses it
  void Changed(bool notify);
  bool _focused = false;
  size_t _caret = 0;
};

}  // namespace engine
