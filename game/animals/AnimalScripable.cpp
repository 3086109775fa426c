/*
 * Registers AnimalScripable as an engine component that templates can name.
 */
#include "game/animals/AnimalScripable.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalScripable);

}  // namespace kelvora
