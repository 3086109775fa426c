#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationPose.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class Reflector;

// Plays an animation controller asset on its object: a current state whose clip advances in
// scaled time (real time with `unscaledTime`) at the Animation moment of the frame, after
// LateUpdate; parameters that the game sets and transitions read; animation events delivered to
// every component of this object through OnAnimationEvent, once per pass of the clip. The
// renderer reads pose() and draws; it never drives the animator.
//
// Enabling the animator (also when a pooled object comes back) starts it afresh: default state,
// default parameter values. A controller that cannot be loaded leaves an animator that does
// nothing; the error was logged with the file and the field.
class Animator final : public Component {
 public:
  // Name of the controller asset: assets/anim/<controller>.json.
  std::string controller;
  // Advance in real time, for interface animation that plays while the game is paused.
  bool unscaledTime = false;
  // Playback speed multiplier on top of each state's own speed.
  float speed = 1;

  static void reflect(Reflector& r);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Parameters. A name the controller does not have, or of another type, is logged once and
  // ignored (reads give 0 / false).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  // A trigger stays set until a transition that tests it is taken (which clears it) or until
  // ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;

  // Enters a state at once, at a normalised time of its clip (0 = start; events at time 0 fire).
  // Returns false, changing nothing, when there is no such state.
  bool Play(std::string_view state, float normalizedTime = 0);
  bool HasState(std::string_view state) const;
  // Empty when the animator has no controller.
  const std::string& currentStateName() const;
  // Time in the current state in clip lengths: 1.5 is halfway through the second pass.
  float normalizedTime() const;
  // Length in seconds of a clip of the controller, 0 when there is none of that name.
  float clipLength(std::string_view clip) const;
  const AnimatorPose& pose() const { return _pose; }
  bool hasController() const { return _controller != nullptr; }

  // Switches to another controller asset and starts it afresh.
  void SetController(const std::string& name);

  // One step of `seconds` (already in the animator's time base): transitions, then the clip and
  // its events. The animation module calls it every frame.
  void Advance(float seconds);

 private:
  friend class AnimatorManager;
  struct Value {
    int i = 0;
    float f = 0;
    bool b = false;
  };
  void Bind();
  void Restart();
  void Enter(int state, float normalizedTime);
  bool TryTransitions();
  bool Passes(const AnimatorController::Condition& c) const;
  // Fires the events of the current clip with times in (from, to]; false when firing one ended
  // this animator's pass (another state, disabled or destroyed).
  bool FireEvents(float from, float to);
  void FireEvent(const std::string& name);
  void UpdatePose();
  Value* Param(std::string_view name, AnimatorController::ParameterType type, const char* use);
  const Value* Param(std::string_view name, AnimatorController::ParameterType type, const char* use) const;
  // Logs a warning the first time for each key (a parameter, state or event name).
  void WarnOnce(const std::string& key, const std::string& message) const;

  std::shared_ptr<const AnimatorController> _controller;
  std::string _boundName;  // controller name _controller was loaded for
  std::vector<Value> _values;
  int _state = -1;
  float _time = 0;  // seconds into the current pass
  int _passes = 0;
  uint32_t _entered = 0;       // bumped on every state entry, so event firing can tell it was cut short
  bool _includeStart = false;  // the next step also fires events exactly at the current time
  AnimatorPose _pose;
  int _managerIndex = -1;
  mutable std::vector<std::string> _warned;
};

}  // namespace engine
