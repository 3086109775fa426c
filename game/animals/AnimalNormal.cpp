/*
 * Registers AnimalNormal as an engine component that templates can name.
 */
#include "game/animals/AnimalNormal.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalNormal);

}  // namespace kelvora
