#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// What one entry of a map plan lays out.
enum class MapElementType : int {
  Island = 0,   // an ordinary island, drawn from the builder's island templates
  Bridge = 1,   // one crossing per lane
  EndGame = 2,  // the end island with the finish
};

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::MapElementType, "Island", "Bridge", "EndGame");
