#pragma once
#include "engine/ui/Text.h"

#include "game/lang/LanguageLabel.h"

namespace kelvora {

// Puts an interface label whose text comes from elsewhere (a level number, a typed name) in the
// current language's font; the label's own font in the default language.
class AutoChangeFont : public LanguageLabel<engine::Text> {};

}  // namespace kelvora
