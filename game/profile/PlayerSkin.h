#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// The character skins. Skin_0 is the one every profile owns. Stored by value in the profile.
enum class PlayerSkin { Skin_0, Skin_1, Skin_2, Skin_3, Skin_4, Skin_5, Skin_6, Skin_7 };
constexpr int kPlayerSkinCount = 8;

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::PlayerSkin, "Skin_0", "Skin_1", "Skin_2", "Skin_3", "Skin_4", "Skin_5", "Skin_6", "Skin_7");
