#pragma once
#include "engine/reflect/Reflect.h"

namespace kelvora {

// A racer's animation state. Racers push it to their animation controller's "stage" parameter
// once per frame when it changed (see CharacterBase). Values are fixed: the trace and the
// snapshots write them by name.
enum class CharacterStage : int {
  None = 0,  // never a racer's state; written into _oldstage to force the next push
  Idle = 1,
  Run0 = 2,  // running while the running time is at most timeCreateSnow
  Run1 = 3,
  Run2 = 4,
  Die = 5,  // knocked down
  Kick = 6,
  Ice_Move = 7,   // gliding on ice
  Lava_Move = 8,  // standing on the ball over lava
  Jump = 9,
  Ice_Move_Auto = 10,  // on an automatic ice crossing
  Slide = 11,          // running under the booster
};

}  // namespace kelvora

ENGINE_ENUM_NAMES(kelvora::CharacterStage, "None", "Idle", "Run0", "Run1", "Run2", "Die", "Kick", "Ice_Move",
                  "Lava_Move", "Jump", "Ice_Move_Auto", "Slide");
