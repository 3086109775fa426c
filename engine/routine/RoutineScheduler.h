#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Runs the routines of every component. Each routine belongs to the component that started
// it; the World stops them when that component's object is deactivated or destroyed.
class RoutineScheduler {
 public:
  enum class Wait : uint8_t { Running, NextFrame, ScaledTime, RealTime, FixedStep, EndOfFrame, Condition, Routine };

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t ActiveCount() const { return _active; }

  // Frame phases.
  void ResumeAfterUpdate();  // next frame, timed and condition waits
  void ResumeAfterFixedStep();
  void ResumeAtEndOfFrame();

  // Called by the waits.
  void SuspendOn(uint32_t slot, Wait wait, double until = 0, WaitCondition* condition = nullptr,
                 RoutineHandle target = {});
  RoutineHandle StartChild(uint32_t parentSlot, Routine routine);
  RoutineHandle HandleOf(uint32_t slot) const { return {slot, _slots[slot].generation}; }

 private:
  struct Slot {
    Routine::Handle h;
    ObjectId owner;
    uint32_t generation = 1;
    Wait wait = Wait::Running;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
    uint64_t sinceFrame = 0;  // frame in which the current wait began
    double until = 0;
    WaitCondition* condition = nullptr;
    RoutineHandle target;
  };
  void Resume(uint32_t slot);
  void Finish(uint32_t slot);
  void Release(uint32_t slot);
  bool OwnerAlive(const Slot& s) const;
  void ResumePass(Wait kind, uint64_t pass);

  // Routines a busy race runs at once (racers, bots' timers, effects, the interface), given room
  // up front so the first crowded moment does not grow the lists mid-race.
  static constexpr size_t kReserved = 256;
  std::vector<Slot> _slots = std::vector<Slot>(1);  // slot 0 unused: a null handle
  std::vector<uint32_t> _free;
  size_t _active = 0;
  uint64_t _fixedPass = 0;
  uint64_t _endPass = 0;
};

}  // namespace engine
