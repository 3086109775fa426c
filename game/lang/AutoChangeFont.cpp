/*
 * Remembers the label's own font in Start, then applies the language's font at once and again on
 * each evtChangeFont.
 */
#include "game/lang/AutoChangeFont.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeFont);

void AutoChangeFont::Start() {
  engine::Text* label = GetComponent<engine::Text>();
  if (!label) {
    engine::Log::Error("Object: " + gameObject()->name() + " not include text");
    return;
  }
  _label = label;
  // Saved before ChangeFont can overwrite it, as the default language restores this value.
  df_font = label->font;
  engine::Ref<AutoChangeFont> self(this);
  _subscription = GameLanguage::evtChangeFont.Add([self] {
    if (self) self->ChangeFont();
  });
  ChangeFont();
}

void AutoChangeFont::OnDestroy() {
  GameLanguage::evtChangeFont.Remove(_subscription);
  _subscription = 0;
}

void AutoChangeFont::ChangeFont() {
  engine::Text* label = _label.get();
  if (!label) return;
  // A language without a font leaves the label's present font in place.
  if (GameLanguage::DefaultLanguage) label->font = df_font;
  else if (const std::string font = GameLanguage::Font(); !font.empty()) label->font = font;
}

}  // namespace kelvora
