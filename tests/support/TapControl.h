#pragma once
#include <string_view>

#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

// Taps the control at `path` the way a finger does, through the input queue, and runs the frame
// that applies the tap. False, with no frame run, when no finger could tap it now.
inline bool TapControl(std::string_view path) {
  if (!engine::UiSystem::Tap(path)) return false;
  engine::Runtime::Current()->Frame();
  return true;
}

// The home screen's level test buttons are hidden from players: five quick taps on the level
// badge show them, as a developer does. False when the badge could not be tapped.
inline bool RevealLevelTestButtons() {
  for (int i = 0; i < 5; ++i)
    if (!TapControl("Canvas/PanelHome/Level")) return false;
  return true;
}
