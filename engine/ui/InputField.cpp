/*
 * Edits a UTF-8 string while the field has the focus. ActivateInputField and DeactivateInputField
 * ask UiSystem to move that focus, while BeginEdit and EndEdit switch the editing state that
 * ProcessTyping requires. The caret is a byte offset into the text, and UpdateVisuals pushes both
 * to the text component.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_COMPONENT(InputField);

namespace {
// Keeps the first `limit` characters (all when limit <= 0).
void CutToLimit(std::string& s, int limit) {
  if (limit <= 0) return;
  size_t i = 0;
  // Steps over whole characters, so the cut does not split a UTF-8 sequence.
  for (int n = 0; n < limit && i < s.size(); ++n) utf8::Next(s, i);
  s.resize(i);
}
}  // namespace

void InputField::SetText(std::string value, bool notify) {
  CutToLimit(value, characterLimit);
  // Compared after the cut; an equal value raises no onValueChanged, even with notify set.
  if (value == text) {
    UpdateVisuals();
    return;
  }
  text = std::move(value);
  if (_caret > text.size()) _caret = text.size();
  Changed(notify);
}

void InputField::Changed(bool notify) {
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  if (auto* ui = UiSystem::Current()) ui->Focus(this);
}

void InputField::DeactivateInputField() {
  if (auto* ui = UiSystem::Current(); ui && ui->focused() == this) ui->Focus(nullptr);
}

void InputField::BeginEdit() {
  _focused = true;
  _caret = text.size();
  UpdateVisuals();
}

void InputField::EndEdit() {
  if (!_focused) return;
  // Cleared before the listeners run, so an EndEdit call from one of them returns at the check
  // above.
  _focused = false;
  UpdateVisuals();
  onEndEdit.Invoke(text);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
  if (Text* t = textComponent.get()) t->HideCaret();
}

void InputField::ProcessTyping() {
  if (!_focused) return;
  bool changed = false;
  const std::string& typed = Input::inputString();
  size_t count = characterLimit > 0 ? utf8::Length(text) : 0;
  for (size_t i = 0; i < typed.size();) {
    const size_t start = i;
    const uint32_t cp = utf8::Next(typed, i);
    if (cp < 0x20 || cp == 0x7F) continue;  // control characters come as keys
    // The rest of the typed input is dropped: with a limit of 5 and four characters present,
    // typing ab inserts only a.
    if (characterLimit > 0 && count >= size_t(characterLimit)) break;
    text.insert(_caret, typed, start, i - start);
    // Advances in bytes: a two-byte é moves the caret by 2 while count rises by 1.
    _caret += i - start;
    ++count;
    changed = true;
  }
  if (Input::GetKeyDown(Key::Backspace) && _caret > 0) {
    const size_t prev = utf8::PreviousBoundary(text, _caret);
    text.erase(prev, _caret - prev);
    _caret = prev;
    changed = true;
  }
  if (Input::GetKeyDown(Key::Delete) && _caret < text.size()) {
    size_t next = _caret;
    utf8::Next(text, next);
    text.erase(_caret, next - _caret);
    changed = true;
  }
  if (Input::GetKeyDown(Key::Left)) _caret = utf8::PreviousBoundary(text, _caret);
  if (Input::GetKeyDown(Key::Right) && _caret < text.size()) utf8::Next(text, _caret);
  if (Input::GetKeyDown(Key::Home)) _caret = 0;
  if (Input::GetKeyDown(Key::End)) _caret = text.size();
  if (changed)
    Changed(true);
  else
    UpdateVisuals();
  // Comes last, so characters typed in the same frame as Enter reach onValueChanged before the
  // focus is given up.
  if (Input::GetKeyDown(Key::Enter)) DeactivateInputField();
}

void InputField::UpdateVisuals() {
  if (Text* t = textComponent.get()) {
    if (t->text != text) t->text = text;
    if (_focused)
      t->ShowCaret(int(_caret), caretColor, caretWidth);
    else
      t->HideCaret();
  }
  if (Graphic* p = placeholder.get(); p && p->enabled() != text.empty()) p->setEnabled(text.empty());
}

}  // namespace engine
