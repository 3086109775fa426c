/*
 * Registers the component type; its delegate aliases need no code here.
 */
#include "game/foundation/ActionEvent.h"

#include "engine/reflect/Reflect.h"

namespace kelvora {

ENGINE_COMPONENT(ActionEvent);

}  // namespace kelvora
