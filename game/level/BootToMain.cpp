/*
 * Requests the main scene from Start, so placing the component in a scene is enough.
 */
#include "game/level/BootToMain.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/World.h"
#include "game/support/Const.h"

namespace kelvora {

ENGINE_COMPONENT(BootToMain);

void BootToMain::Start() { gameObject()->world().LoadScene(Const::SCENE_MAIN); }

}  // namespace kelvora
