/*
 * Subscribes to evtChangeFont even when no label is found in Start, since ChangeFont looks for the
 * text mesh again.
 */
#include "game/lang/AutoChangeFontTM.h"

#include "engine/scene/GameObject.h"
#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeFontTM);

void AutoChangeFontTM::Start() {
  _label = GetComponent<engine::TextMesh>();
  if (_label) df_font = _label->font;
  engine::Ref<AutoChangeFontTM> self(this);
  _subscription = GameLanguage::evtChangeFont.Add([self] {
    if (self) self->ChangeFont();
  });
  ChangeFont();
}

void AutoChangeFontTM::OnDestroy() {
  GameLanguage::evtChangeFont.Remove(_subscription);
  _subscription = 0;
}

void AutoChangeFontTM::ChangeFont() {
  // Restores the own font first; a non-empty TMFont then replaces it below, even in the default
  // language.
  if (GameLanguage::DefaultLanguage && _label) _label->font = df_font;
  const std::string font = GameLanguage::TMFont();
  if (font.empty()) return;
  if (!_label) _label = GetComponent<engine::TextMesh>();
  if (_label) _label->font = font;
}

}  // namespace kelvora
