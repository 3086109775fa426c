/*
 * Marks its whole object at Awake, so components beside it survive too.
 */
#include "game/foundation/DontDestroy.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"

namespace kelvora {

ENGINE_COMPONENT(DontDestroy);

void DontDestroy::Awake() { gameObject()->world().DontDestroyOnLoad(gameObject()); }

}  // namespace kelvora
