#pragma once
#include <string>
#include <string_view>

namespace engine {

// What a clip tells the renderer to draw: a named procedural pose and its shape. The renderer
// animates the named pose from these numbers and the clip phase; nothing else of the animator.
struct PoseData {
  std::string name;     // "idle", "run", "kick", ...; empty: the model's rest pose
  float swing = 0;      // limb swing amplitude, degrees
  float frequency = 1;  // full limb swings per pass of the clip (whole numbers loop seamlessly)
  float lean = 0;       // forward lean of the body, degrees (negative leans back)
  float squash = 0;     // vertical squash at the low point of a bob, fraction of height
  float bob = 0;        // vertical bob amplitude, metres
  std::string variant;  // float parameter that picks a variant of the pose (e.g. "slide_stage")
};

// The current pose of an animator, as the renderer reads it each frame.
struct AnimatorPose {
  std::string_view name;  // PoseData::name of the current clip; empty without a state
  float phase = 0;        // 0..1 through the current pass of the clip
  float time = 0;         // seconds into the current pass
  int passes = 0;         // passes of a looping clip completed since the state was entered
  float swing = 0;
  float frequency = 1;
  float lean = 0;
  float squash = 0;
  float bob = 0;
  float variant = 0;  // value of the pose's variant parameter, 0 when it names none
};

}  // namespace engine
