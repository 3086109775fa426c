/*
 * Registers PoolMember, whose pool link is filled in by Pool::CreateInstance.
 */
#include "game/foundation/PoolMember.h"

#include "engine/reflect/Reflect.h"

namespace kelvora {

ENGINE_COMPONENT(PoolMember);

}  // namespace kelvora
