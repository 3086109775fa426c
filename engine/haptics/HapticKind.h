#pragma once
#include <string_view>

namespace engine {

// The haptic patterns a game can ask for, as phones name them.
enum class HapticKind {
  Default,
  Vibrate,
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact
};

// The name the trace writes for a kind ("default", "light_impact").
constexpr std::string_view TraceName(HapticKind kind) {
  switch (kind) {
    case HapticKind::Default: return "default";
    case HapticKind::Vibrate: return "vibrate";
    case HapticKind::Selection: return "selection";
    case HapticKind::Success: return "success";
    case HapticKind::Warning: return "warning";
    case HapticKind::Failure: return "failure";
    case HapticKind::LightImpact: return "light_impact";
    case HapticKind::MediumImpact: return "medium_impact";
    case HapticKind::HeavyImpact: return "heavy_impact";
  }
  return "default";
}

}  // namespace engine
