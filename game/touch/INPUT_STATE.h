#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// Where the primary touch is in its gesture.
enum class INPUT_STATE { FREE = 0, TOUCHING = 1, DRAG = 2 };

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::INPUT_STATE, "FREE", "TOUCHING", "DRAG");
