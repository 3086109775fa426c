#include "engine/replay/InputReplayer.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
// Scripted taps and drags use the mouse's finger, as a desktop player's clicks do.
constexpr int kFinger = 0;
}  // namespace

InputReplayer& InputReplayer::Install(Runtime& runtime, InputScript script) {
  std::unique_ptr<InputReplayer> replayer(new InputReplayer(runtime, std::move(script)));
  InputReplayer& ref = *replayer;
  if (ref._script.header.present) {
    // Every frame lasts what it lasted when recorded; frames it says nothing of, the header's.
    const InputScript* s = &ref._script;
    runtime.SetFrameTimeSource([s](uint64_t frame, double) { return s->FrameTime(frame, s->header.fixedDt); });
  }
  runtime.AddModule(std::move(replayer));
  return ref;
}

InputReplayer::InputReplayer(Runtime& runtime, InputScript script)
    : _runtime(runtime), _input(runtime.module<Input>()), _script(std::move(script)) {}

void InputReplayer::Fail(Runtime& runtime, const std::string& why) {
  _error = why;
  Log::Error("replay: " + why);
  _next = _script.steps.size();
  runtime.Quit();
}

void InputReplayer::OnPhase(FramePhase phase, Runtime& runtime) {
  if (phase != FramePhase::GatherInput) return;
  while (_next < _script.steps.size() && RunStep(_script.steps[_next], runtime)) {
    ++_next;
    _started = false;
    _dragPoint = 0;
  }
}

bool InputReplayer::RunStep(const ReplayStep& step, Runtime& runtime) {
  const uint64_t frame = runtime.time().frameCount;
  if (step.frame >= 0 && uint64_t(step.frame) > frame) return false;
  Input* input = _input;
  if (!input) return true;
  const auto where = [&] { return "line " + std::to_string(step.line) + ": "; };
  switch (step.kind) {
    case ReplayStep::Kind::Event: input->Queue(step.event); return true;
    case ReplayStep::Kind::End:
      // The recorded run stopped after this frame: so does this one.
      runtime.Quit();
      return true;
    case ReplayStep::Kind::After:
      if (!_started) {
        _started = true;
        _until = runtime.time().time + step.seconds;
      }
      return runtime.time().time + 1e-9 >= _until;
    case ReplayStep::Kind::Tap: {
      glm::vec2 at;
      if (UiSystem::FindTappable(step.target, at)) {
        input->QueueTap(kFinger, at);
        return true;
      }
      if (step.frame >= 0) {
        Fail(runtime, where() + "no control \"" + step.target + "\" is shown to tap at frame " + std::to_string(frame));
        return false;
      }
      // Counted on the unscaled clock: a form that holds game time still must not make the wait
      // endless.
      if (!_started) {
        _started = true;
        _until = runtime.time().unscaledTime + kTapWaitSeconds;
      }
      if (runtime.time().unscaledTime >= _until)
        Fail(runtime, where() + "\"" + step.target + "\" was not shown and tappable within " +
                          std::to_string(int(kTapWaitSeconds)) + " s");
      return false;
    }
    case ReplayStep::Kind::Drag: {
      // Down on the first point; then one point a frame; held at the last; then up.
      if (!_started) {
        _started = true;
        _dragPoint = 1;
        input->QueuePointer(kFinger, PointerAction::Down, step.points[0]);
        return false;
      }
      if (_dragPoint < step.points.size()) {
        input->QueuePointer(kFinger, PointerAction::Move, step.points[_dragPoint++]);
        if (_dragPoint == step.points.size()) _until = runtime.time().time + step.seconds;
        return false;
      }
      if (step.points.size() == 1 && _dragPoint == 1) {
        _until = runtime.time().time + step.seconds;
        _dragPoint = 2;
      }
      if (runtime.time().time + 1e-9 < _until) return false;
      input->QueuePointer(kFinger, PointerAction::Up, step.points.back());
      return true;
    }
  }
  return true;
}

}  // namespace engine
