#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace engine {

// The inside of a World's frame: the moments the runtime calls in its fixed order, and the
// transforms that moved for the physics sync. Only engine/scene, engine/runtime and
// engine/physics include this header (the build's layer check refuses it anywhere else): game
// code lives inside a frame and never drives one.
struct WorldFrame {
  static void RunFixedUpdate(World& world) { world.RunFixedUpdate(); }
  static void RunStartAndUpdate(World& world) { world.RunStartAndUpdate(); }
  static void RunLateUpdate(World& world) { world.RunLateUpdate(); }
  // Deferred destruction, then pending scene loads.
  static void RunEndOfFrame(World& world) { world.RunEndOfFrame(); }
  static void SendApplicationPause(World& world, bool paused) { world.SendApplicationPause(paused); }
  static void SendApplicationQuit(World& world) { world.SendApplicationQuit(); }
  static void DestroyEverything(World& world) { world.DestroyEverything(); }
  // Watched transforms (Transform::_watchers) that moved since their watcher last took them.
  static std::vector<Ref<Transform>>& MovedWatchedTransforms(World& world) { return world.movedWatchedTransforms(); }
};

}  // namespace engine
