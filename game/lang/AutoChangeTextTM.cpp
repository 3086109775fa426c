/*
 * Sets a text mesh's text and font from GameLanguage in Start and on every evtChangeFont. With no
 * text mesh the subscription is still made, but ChangeFont returns at once.
 */
#include "game/lang/AutoChangeTextTM.h"

#include "engine/scene/GameObject.h"
#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeTextTM);

void AutoChangeTextTM::Start() {
  _label = GetComponent<engine::TextMesh>();
  if (_label) df_font = _label->font;
  engine::Ref<AutoChangeTextTM> self(this);
  _subscription = GameLanguage::evtChangeFont.Add([self] {
    if (self) self->ChangeFont();
  });
  ChangeFont();
  if (_label) _label->setText(GameLanguage::Get(id_text));
}

void AutoChangeTextTM::OnDestroy() {
  GameLanguage::evtChangeFont.Remove(_subscription);
  _subscription = 0;
}

void AutoChangeTextTM::ChangeFont() {
  engine::TextMesh* label = _label.get();
  if (!label) return;
  label->setText(GameLanguage::Get(id_text));
  // A language with no text-mesh font changes the text only and leaves the font as it was.
  if (GameLanguage::DefaultLanguage) label->font = df_font;
  else if (const std::string font = GameLanguage::TMFont(); !font.empty()) label->font = font;
}

}  // namespace kelvora
