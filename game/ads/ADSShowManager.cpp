/*
 * Registers ADSShowManager with the engine; its members are in the header.
 */
#include "game/ads/ADSShowManager.h"

namespace kelvora {

ENGINE_COMPONENT(ADSShowManager);

}  // namespace kelvora
