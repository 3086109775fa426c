/*
 * Registers AnimalBoss as an engine component that templates can name.
 */
#include "game/animals/AnimalBoss.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalBoss);

}  // namespace kelvora
