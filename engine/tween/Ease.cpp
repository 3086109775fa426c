/*
 * Maps a tween's progress to eased progress with a closed formula per curve and no stored state.
 * The Out forms are the In forms mirrored in time and value, and the InOut forms pass through 0.5
 * at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

#include "engine/core/PortableMath.h"

namespace engine {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

float Evaluate(Ease ease, float t) {
  // The ends are pinned so a finished tween sits exactly on its end value whatever the ease.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case Ease::InSine: return 1 - PortableMath::Cos(t * kHalfPi);
    case Ease::OutSine: return PortableMath::Sin(t * kHalfPi);
    case Ease::InOutSine: return 0.5f * (1 - PortableMath::Cos(t * kPi));
    // Negative until t = kBack / (kBack + 1), about 0.63, so the value first moves away from its
    // end.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        const float u = 2 * t;
        // At t = 0.25, u is 0.5 and the result is about -0.1.
        return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
      }
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
    }
  }
  // Reached only by a value outside the enumerators, which then runs linearly.
  return t;
}

}  // namespace engine
