#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// The animal kinds, the key of the animal registry.
enum class AnimalName : int { None = 0, Fox = 1, Elephant = 2, Chicken = 3 };

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::AnimalName, "None", "Fox", "Elephant", "Chicken");
