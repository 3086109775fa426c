#include "game/racers/HumanName.h"

namespace kelvora {

ENGINE_COMPONENT(HumanName);

}  // namespace kelvora
