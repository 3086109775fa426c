#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace kelvora::test {

// Whether a finger on the object's centre would reach its control now.
inline bool Reachable(engine::Runtime& rt, const std::string& path) {
  engine::GameObject* go = rt.world().Find(path);
  engine::UiSystem* ui = engine::UiSystem::Current();
  engine::UiPlacement at;
  if (!go || !ui || !ui->Locate(*go, at)) return false;
  auto* s = go->GetComponent<engine::Selectable>();
  return s && s->IsInteractable() && ui->Raycast(at.screenCenter()).selectable == s;
}

// A tap as a finger makes it: down on one frame, up on the next, at the object's centre,
// through the input queue. False (a test failure) when the object is not on screen.
inline bool TapAt(engine::Runtime& rt, const std::string& path) {
  engine::GameObject* go = rt.world().Find(path);
  engine::UiSystem* ui = engine::UiSystem::Current();
  engine::UiPlacement at;
  if (!go || !ui || !ui->Locate(*go, at)) {
    ADD_FAILURE() << path << " is not on screen";
    return false;
  }
  const glm::vec2 centre = at.screenCenter();
  engine::Input::InjectPointer(0, engine::PointerAction::Down, centre);
  rt.Frame();
  engine::Input::InjectPointer(0, engine::PointerAction::Up, centre);
  rt.Frame();
  return true;
}

}  // namespace kelvora::test
