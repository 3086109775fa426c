/*
 * Registers the text-mesh label component with the engine under its class name.
 */
#include "game/lang/AutoChangeTextTM.h"

namespace kelvora {

ENGINE_COMPONENT(AutoChangeTextTM);

}  // namespace kelvora
