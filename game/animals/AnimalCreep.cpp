/*
 * Registers AnimalCreep as an engine component that templates can name.
 */
#include "game/animals/AnimalCreep.h"

namespace kelvora {

ENGINE_COMPONENT(AnimalCreep);

}  // namespace kelvora
