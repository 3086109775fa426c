#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// An animal's animation state; each but None has a trigger of the animal controller.
enum class AnimStage : int { None = 0, Walk = 1, Run = 2, Hit = 3, Die = 4, Idle = 5 };

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::AnimStage, "None", "Walk", "Run", "Hit", "Die", "Idle");
