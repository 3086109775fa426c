/*
 * Keeps a label's text and font in step with the current language. Start finds the label,
 * remembers its own font, subscribes to evtChangeFont and applies the language once; each later
 * event runs ChangeFont again until OnDestroy unsubscribes.
 */
#include "game/lang/LanguageLabel.h"

#include <type_traits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include "game/lang/GameLanguage.h"

namespace kelvora {

template <class Label>
std::string LanguageLabel<Label>::LanguageFont() {
  if constexpr (std::is_same_v<Label, engine::Text>)
    return GameLanguage::Font();
  else
    return GameLanguage::TMFont();
}

template <class Label>
Label* LanguageLabel<Label>::FindLabel() {
  return GetComponent<Label>();
}

template <class Label>
void LanguageLabel<Label>::Start() {
  Label* label = FindLabel();
  if (!label) {
    // An interface label was meant to be on this object; a text-mesh one may come with a skin.
    if constexpr (std::is_same_v<Label, engine::Text>)
      engine::Log::Error("Object: " + gameObject()->name() + " not include text");
  } else {
    // Taken before ChangeFont can overwrite it; this is the font restored in the default language.
    df_font = label->font;
  }
  _label = label;
  engine::Ref<LanguageLabel> self(this);
  _subscription = GameLanguage::evtChangeFont.Add([self] {
    if (self) self->ChangeFont();
  });
  // The language may have been chosen before this label subscribed, so waiting for the next event
  // could leave it unchanged.
  ChangeFont();
}

template <class Label>
void LanguageLabel<Label>::OnDestroy() {
  GameLanguage::evtChangeFont.Remove(_subscription);
  _subscription = 0;
}

template <class Label>
void LanguageLabel<Label>::ChangeFont() {
  Label* label = _label.get();
  if (!label) return;
  if (const std::string* id = TextId()) label->setText(GameLanguage::Get(*id));
  if (GameLanguage::DefaultLanguage)
    label->font = df_font;
  else if (const std::string font = LanguageFont(); !font.empty())
    label->font = font;
}

// The header declares these two instantiations extern, so their code has to be produced here,
// where the bodies are visible.
template class LanguageLabel<engine::Text>;
template class LanguageLabel<engine::TextMesh>;

}  // namespace kelvora
