/*
 * Resolves the label once in Start, then rewrites its text and font together whenever
 * evtChangeFont is raised. Without a label it logs an error and never subscribes.
 */
#include "game/lang/AutoChangeText.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeText);

void AutoChangeText::Start() {
  engine::Text* label = target ? target.get() : GetComponent<engine::Text>();
  if (!label) {
    engine::Log::Error("Object: " + gameObject()->name() + " not include text");
    return;
  }
  _label = label;
  df_font = label->font;
  // The callback holds a Ref and tests it, so it does not call ChangeFont through an empty one.
  engine::Ref<AutoChangeText> self(this);
  _subscription = GameLanguage::evtChangeFont.Add([self] {
    if (self) self->ChangeFont();
  });
  ChangeFont();
  label->setText(GameLanguage::Get(id_text));
}

void AutoChangeText::OnDestroy() {
  GameLanguage::evtChangeFont.Remove(_subscription);
  _subscription = 0;
}

void AutoChangeText::ChangeFont() {
  engine::Text* label = _label.get();
  if (!label) return;
  label->setText(GameLanguage::Get(id_text));
  // The default language uses the saved font even if its asset names another.
  if (GameLanguage::DefaultLanguage) label->font = df_font;
  else if (const std::string font = GameLanguage::Font(); !font.empty()) label->font = font;
}

}  // namespace kelvora
