#include "game/foundation/Timer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace kelvora {
namespace {

// A free function taking its arguments by value: they live in the coroutine frame.
engine::Routine ie_RunLater(float delay, Timer::Task task) {
  co_await engine::WaitForSeconds{delay};
  if (task) {
    task();
  } else {
    engine::Log::Error("Timer.Schedule: the scheduled task is empty; nothing to run.");
  }
}

}  // namespace

engine::RoutineHandle Timer::Schedule(engine::Component* owner, float delay, Task task) {
  if (!owner) {
    engine::Log::Error("Timer.Schedule: no owner given; the task will not run.");
    return {};
  }
  behaviour = owner;
  return owner->StartRoutine(ie_RunLater(delay, std::move(task)));
}

void Timer::Reserve(std::size_t count) {
  // Tasks made and dropped before they start: their frames go back to the routines' free list,
  // where the next tasks find them.
  std::vector<engine::Routine> made;
  made.reserve(count);
  for (std::size_t i = 0; i < count; ++i) made.push_back(ie_RunLater(0, {}));
}

}  // namespace kelvora
