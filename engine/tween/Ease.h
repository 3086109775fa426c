#pragma once
#include "engine/reflect/Reflect.h"

namespace engine {

// Shapes of a tween's progress over its duration. "In" starts slow, "Out" ends slow, "InOut"
// does both; Back overshoots (below 0 or above 1) by the classic 1.70158 factor.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
};

// The ease a tween gets when none is set: out-quad. Gameplay code that asks for "the default
// ease" (coin rise, cabin ride, camera move) relies on this value, so change it only on purpose.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 exactly for every ease.
float Evaluate(Ease ease, float t);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic",
                  "InSine", "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack");
