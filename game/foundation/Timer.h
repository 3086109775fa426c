#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace kelvora {

// One-shot delayed tasks. A task runs as a routine of its owner, so it dies with it: if the
// owner's object is deactivated or destroyed before the delay ends, the task never runs (also
// not after reactivation). The delay is scaled game time: it stalls at time scale 0.
class Timer {
 public:
  using Task = std::function<void()>;

  // The owner passed to the last Schedule call; kept for debugging, read by nothing.
  static inline engine::Ref<engine::Component> behaviour;

  // Runs task once after `delay` seconds on the main thread. The handle can stop it early
  // (owner->StopRoutine). An empty handle when the owner is null or inactive.
  static engine::RoutineHandle Schedule(engine::Component* owner, float delay, Task task);

  // Makes sure `count` tasks can wait at once without taking memory for them from the heap
  // then: the frames of pending tasks are made now and kept for reuse.
  static void Reserve(std::size_t count);
};

}  // namespace kelvora
