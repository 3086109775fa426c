/*
 * Registers the marker component, which has no behaviour to define.
 */
#include "game/support/MatrixPoint.h"

#include "engine/reflect/Reflect.h"

namespace kelvora {

ENGINE_COMPONENT(MatrixPoint);

}  // namespace kelvora
