#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// The kinds of crossing between two islands. Values are fixed: hand-built map files and the
// crossing registry may name a kind by value as well as by name.
//   snow-filled: Normal, Ice, Normal_Stair, Lava, Ice_Auto and the x2 kinds;
//   ridden:      Ice_Bridge (the ice slide), Elevator, Ray (the rail carriage).
// Generated maps draw only 0..5; Ray, Ice_Auto and the x2 kinds appear in hand-built maps only.
enum class BridgeType : int {
  Normal = 0,
  Ice = 1,
  Normal_Stair = 2,
  Ice_Bridge = 3,
  Lava = 4,
  Elevator = 5,
  Ray = 6,
  Ice_Auto = 7,
  Normal_x2 = 8,
  Ice_x2 = 9,
  Ice_Auto_x2 = 10,
};

// Number of BridgeType values; any value at or above it names no kind.
inline constexpr int kBridgeTypeCount = 11;

// Ridden crossings are laid out per lane like the others but are not the crossing a racer
// looks up to leave its island: a gap's connector is its one snow-filled crossing.
inline constexpr bool IsConnectorType(BridgeType type) {
  return type != BridgeType::Ice_Bridge && type != BridgeType::Elevator && type != BridgeType::Ray;
}

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::BridgeType, "Normal", "Ice", "Normal_Stair", "Ice_Bridge", "Lava", "Elevator", "Ray",
                  "Ice_Auto", "Normal_x2", "Ice_x2", "Ice_Auto_x2");

namespace kelvora {
static_assert(engine::EnumNames<BridgeType>::names.size() == size_t(kBridgeTypeCount),
              "every crossing kind has its name, and kBridgeTypeCount counts them");

// The name as maps and the trace spell it ("Normal_Stair"), or "?" for a value outside the kinds.
inline const char* BridgeTypeName(BridgeType type) {
  const int v = int(type);
  const auto& names = engine::EnumNames<BridgeType>::names;
  return v >= 0 && v < int(names.size()) ? names[size_t(v)] : "?";
}
}  // namespace kelvora
