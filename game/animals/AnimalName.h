#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// The animal kinds, the key of the animal registry.
enum class AnimalName : int { None = 0, Fox = 1, Elephant = 2, Chicken = 3 };

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::AnimalName, "None", "Fox", "Elephant", "Chicken");

namespace kelvora {
// The name as the registry and the trace spell it ("Elephant"), or "?" for a value outside the kinds.
inline const char* AnimalNameText(AnimalName name) {
  const int v = int(name);
  const auto& names = engine::EnumNames<AnimalName>::names;
  return v >= 0 && v < int(names.size()) ? names[size_t(v)] : "?";
}
}  // namespace kelvora
