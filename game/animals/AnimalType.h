#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// What an animal is to a ball that touches it, and how many coins it leaves: a boss cannot be
// killed by a ball (it knocks the ball's owner down instead); normal and creep animals can.
enum class AnimalType : int { Boss = 0, Normal = 1, Crep = 2 };

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::AnimalType, "Boss", "Normal", "Crep");
