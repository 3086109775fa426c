/*
 * Restores df_font under the default language, then lets a non-empty LanguageFont override it,
 * looking for a missing label first.
 */
#include "game/lang/AutoChangeFontTM.h"

#include "engine/reflect/Reflect.h"

#include "game/lang/GameLanguage.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeFontTM);

void AutoChangeFontTM::ChangeFont() {
  if (GameLanguage::DefaultLanguage && _label) _label->font = df_font;
  const std::string font = LanguageFont();
  if (font.empty()) return;
  if (!_label) _label = FindLabel();
  if (_label) _label->font = font;
}

}  // namespace kelvora
