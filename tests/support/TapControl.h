#pragma once
#include <string_view>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

// What a test's finger may tap: only a control that a finger could press now (shown,
// interactable, on top), or anything shown at that place, so a test can show that a tap on a
// switched-off control does nothing.
enum class TapMode { Pressable, OnScreen };

// Taps the control at `path` the way a finger does, through the input queue (a press and a
// release at its centre), and runs the frame that applies the tap. False, with no frame run,
// when no finger could tap it now (in OnScreen mode: when it is not on screen).
inline bool TapControl(std::string_view path, TapMode mode = TapMode::Pressable) {
  if (mode == TapMode::Pressable) {
    if (!engine::UiSystem::Tap(path)) return false;
  } else {
    engine::World* world = engine::World::Current();
    engine::UiSystem* ui = engine::UiSystem::Current();
    engine::GameObject* go = world ? world->Find(path) : nullptr;
    engine::UiPlacement at;
    if (!go || !ui || !go->activeInHierarchy() || !ui->Locate(*go, at)) return false;
    engine::Input::InjectTap(0, at.screenCenter());
  }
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
