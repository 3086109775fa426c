#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"

namespace engine {

// An animation controller asset (JSON under assets/anim/): parameters, clips, states and the
// transitions between them. Immutable once loaded and shared by every animator that names it.
//
//   {
//     "parameters": [{"name": "stage", "type": "int", "default": 0}, {"name": "Walk", "type": "trigger"}],
//     "clips": [{"name": "Idle", "length": 2, "loop": true,
//                "pose": {"name": "idle", "swing": 4, "bob": 0.02},
//                "events": [{"time": 2, "name": "Evt_IdleEnd"}]}],
//     "states": [{"name": "Idle", "clip": "Idle", "speed": 1}],
//     "defaultState": "Idle",
//     "transitions": [{"from": "*", "to": "Idle", "conditions": [{"parameter": "stage", "op": "equals",
//     "value": 0}]},
//                     {"from": "Hit", "to": "Idle", "exitTime": 1}]
//   }
//
// "from": "*" is any state; such transitions are tried before those of the current state, and
// lead back into the current state only with "toSelf": true. Condition ops: "equals",
// "notEquals", "greater", "less" (int; float takes only greater and less), "true" and "false"
// (bool), "trigger" (trigger; the default op for triggers, as "true" is for bools).
// "exitTime" is a normalised time of the current state (1 = end of its first pass) before which
// the transition waits. "defaultState" may be left out: the first state is the default.
class AnimatorController {
 public:
  enum class ParameterType { Int, Float, Bool, Trigger };
  enum class Op { Equals, NotEquals, Greater, Less, IsTrue, IsFalse, Trigger };

  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Int;
    float defaultValue = 0;  // ints and bools as numbers
  };
  struct Event {
    float time = 0;  // seconds into the clip, 0..length
    std::string name;
  };
  struct Clip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    PoseData pose;
    int variantParameter = -1;  // index of pose.variant, or -1
    std::vector<Event> events;  // by time
  };
  struct State {
    std::string name;
    int clip = 0;
    float speed = 1;
  };
  struct Condition {
    int parameter = 0;
    Op op = Op::Equals;
    float value = 0;
  };
  struct Transition {
    int from = -1;  // -1: any state
    int to = 0;
    bool toSelf = false;
    bool hasExitTime = false;
    float exitTime = 0;
    std::vector<Condition> conditions;
  };

  // Reads a controller from JSON text. On bad input returns nullptr and sets `error` to what was
  // wrong, naming the source and the field ("assets/anim/Racer.json: states[2].clip: ...").
  static std::shared_ptr<const AnimatorController> Parse(std::string_view json, const std::string& source,
                                                         std::string& error);

  const std::string& source() const { return _source; }
  const std::vector<Parameter>& parameters() const { return _parameters; }
  const std::vector<Clip>& clips() const { return _clips; }
  const std::vector<State>& states() const { return _states; }
  // Any-state transitions first, then those from each state, each group in file order.
  const std::vector<Transition>& transitions() const { return _transitions; }
  int defaultState() const { return _defaultState; }

  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  int FindClip(std::string_view name) const;

 private:
  std::string _source;
  std::vector<Parameter> _parameters;
  std::vector<Clip> _clips;
  std::vector<State> _states;
  std::vector<Transition> _transitions;
  int _defaultState = 0;
};

}  // namespace engine
