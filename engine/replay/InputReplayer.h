#pragma once
#include <cstdint>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/replay/InputScript.h"

namespace engine {

class Input;
class Runtime;

// Feeds a recording or a script back through the input queue, at the gathering moment of each
// frame, exactly where the window's events go: recorded events at their frames, taps on the
// centre of the named control, drags, key presses and waits in game time. A recording's frames
// get the lengths they were recorded with, and the run stops at the frame the recorded run
// stopped at, so the same build makes the same run. A tap whose control never shows within
// 60 s (of real time: a form may hold game time still) stops the run with failed() and a
// message naming it.
class InputReplayer final : public EngineModule {
 public:
  static constexpr double kTapWaitSeconds = 60;

  static InputReplayer& Install(Runtime& runtime, InputScript script);

  void OnPhase(FramePhase phase, Runtime& runtime) override;

  bool failed() const { return !_error.empty(); }
  const std::string& error() const { return _error; }
  // Every step has run.
  bool done() const { return _next >= _script.steps.size(); }

 private:
  InputReplayer(Runtime& runtime, InputScript script);
  // Runs steps from _next until one has to wait for a later frame; false when it must wait.
  bool RunStep(const ReplayStep& step, Runtime& runtime);
  void Fail(Runtime& runtime, const std::string& why);

  Runtime& _runtime;
  Input* _input;  // made with the runtime, before any module added later, and gone after them
  InputScript _script;
  size_t _next = 0;
  // The step in progress: a wait's deadline, or a drag's next point.
  bool _started = false;
  double _until = 0;
  size_t _dragPoint = 0;
  std::string _error;
};

}  // namespace engine
