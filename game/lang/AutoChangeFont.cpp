/*
 * Registers the component; its behaviour comes whole from LanguageLabel.
 */
#include "game/lang/AutoChangeFont.h"

#include "engine/reflect/Reflect.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeFont);

}  // namespace kelvora
