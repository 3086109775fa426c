#include "engine/routine/Routine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {
// Coroutine frames of the same size class are recycled; frames bigger than the largest class go
// to the heap. Only the main thread starts routines, so no lock.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 32;     // up to 2 KiB frames
constexpr std::size_t kRunBytes = 4096;  // frames made at once when a class runs dry
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kClassSize - 1) / kClassSize - 1; }

RoutineScheduler& SchedulerOf(Routine::Handle h) { return *h.promise().scheduler; }
double ScaledNow() { return Runtime::Current()->time().time; }
double RealNow() { return Runtime::Current()->time().unscaledTime; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    if (!freeLists[c]) {
      // A class grows by a run of frames at once, so a burst of routines (a spray's despawn
      // tasks, a timer per racer) reaches its peak in a few allocations, not one per frame.
      // The frames are recycled for the rest of the process, like single ones before.
      const std::size_t bytes = (c + 1) * kClassSize;
      const std::size_t run = std::max<std::size_t>(1, kRunBytes / bytes);
      auto* block = static_cast<unsigned char*>(::operator new(run* bytes));
      for (std::size_t i = run; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(block + i * bytes);
        b->next = freeLists[c];
        freeLists[c] = b;
      }
    }
    FreeBlock* b = freeLists[c];
    freeLists[c] = b->next;
    return b;
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c < kClasses) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = freeLists[c];
    freeLists[c] = b;
    return;
  }
  ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
}

void Routine::await_suspend(Handle awaiting) {
  RoutineScheduler& s = SchedulerOf(awaiting);
  const uint32_t parent = awaiting.promise().slot;
  RoutineHandle child = s.StartChild(parent, std::move(*this));
  s.SuspendOn(parent, RoutineScheduler::Wait::Routine, 0, nullptr, child);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::ScaledTime, ScaledNow() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::RealTime, RealNow() + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::NextFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::FixedStep);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::EndOfFrame);
}

bool WaitForRoutine::await_ready() const noexcept { return !Runtime::Current()->routines().IsRunning(target); }

void WaitForRoutine::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::Routine, 0, nullptr, target);
}

namespace detail {
void SuspendOnCondition(Routine::Handle h, WaitCondition* condition) {
  SchedulerOf(h).SuspendOn(h.promise().slot, RoutineScheduler::Wait::Condition, 0, condition);
}
}  // namespace detail

}  // namespace engine
