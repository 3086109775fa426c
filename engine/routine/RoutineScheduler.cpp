/*
 * Runs coroutines in a table of slots, each tied to an owning component. Start fills a slot and
 * runs the routine at once; at a co_await, SuspendOn notes in the slot what the routine waits for.
 * ResumeAfterUpdate and ResumePass then go through the slots and resume those whose wait is over,
 * or release them when the owner is gone or inactive. Slots are reused, and the generation raised
 * at each release makes old handles stale.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Assert.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
const TimeState& Clock() { return Runtime::Current()->time(); }
}  // namespace

RoutineScheduler::RoutineScheduler() {
  _slots.reserve(kReserved);
  _free.reserve(kReserved);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  ENGINE_ASSERT_OR_RETURN(owner, "a routine runs on a component", {});
  if (!routine) return {};
  uint32_t slot;
  if (!_free.empty()) {
    slot = _free.back();
    _free.pop_back();
  } else {
    slot = uint32_t(_slots.size());
    _slots.emplace_back();
  }
  Slot& s = _slots[slot];
  s.h = routine.release();
  s.h.promise().scheduler = this;
  s.h.promise().slot = slot;
  s.owner = owner->id();
  s.live = true;
  s.wait = Wait::Running;
  s.stopRequested = false;
  s.condition = nullptr;
  s.target = {};
  ++_active;
  // Copied before Resume, because the routine may move the slots by starting others, or end at
  // once, so that the handle returned is already stale.
  const RoutineHandle handle{slot, s.generation};
  Resume(slot);  // runs at once up to its first wait
  return handle;
}

RoutineHandle RoutineScheduler::StartChild(uint32_t parentSlot, Routine routine) {
  Component* owner = static_cast<Component*>(Object::Resolve(_slots[parentSlot].owner));
  if (!owner) return {};  // the owner went while its routine ran: the child never starts
  return Start(owner, std::move(routine));
}

void RoutineScheduler::SuspendOn(uint32_t slot, Wait wait, double until, WaitCondition* condition,
                                 RoutineHandle target) {
  Slot& s = _slots[slot];
  s.wait = wait;
  s.until = until;
  s.condition = condition;
  s.target = target;
  // ResumeAfterUpdate skips a wait begun in the current frame, so even a wait of 0 seconds lasts
  // until a later one.
  s.sinceFrame = Clock().frameCount;
  // These two waits count passes, not time. Noted while _fixedPass is 4, a wait is resumed by pass
  // 5; noted during pass 5, it holds 5 and is left for pass 6.
  if (wait == Wait::FixedStep) s.until = double(_fixedPass);
  if (wait == Wait::EndOfFrame) s.until = double(_endPass);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return handle.slot != 0 && handle.slot < _slots.size() && _slots[handle.slot].live &&
         _slots[handle.slot].generation == handle.generation;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& s = _slots[handle.slot];
  if (s.running) {
    s.stopRequested = true;  // it is on the stack: end it when it next suspends
    return;
  }
  // Unlike Finish, this wakes nobody: a routine waiting for this one goes on when
  // ResumeAfterUpdate finds its target no longer running.
  Release(handle.slot);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  const ObjectId id = owner->id();
  for (uint32_t i = 1; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (!s.live || !(s.owner == id)) continue;
    if (s.running)
      s.stopRequested = true;
    else
      Release(i);
  }
}

void RoutineScheduler::StopAll() {
  for (uint32_t i = 1; i < _slots.size(); ++i)
    if (_slots[i].live && !_slots[i].running) Release(i);
}

// The slot keeps the owner's id, not a pointer, so a component that went in the meantime resolves
// to null here.
bool RoutineScheduler::OwnerAlive(const Slot& s) const {
  auto* owner = static_cast<Component*>(Object::Resolve(s.owner));
  return owner && owner->gameObject()->activeInHierarchy();
}

void RoutineScheduler::Resume(uint32_t slot) {
  Slot& s = _slots[slot];
  s.running = true;
  s.wait = Wait::Running;
  Routine::Handle h = s.h;
  h.resume();
  // The slots vector may have grown while the routine ran.
  Slot& after = _slots[slot];
  after.running = false;
  if (h.done() || after.stopRequested) {
    Finish(slot);
  }
}

void RoutineScheduler::Finish(uint32_t slot) {
  // Taken before Release raises the generation, or no waiter's target would match.
  const RoutineHandle finished{slot, _slots[slot].generation};
  Release(slot);
  // Routines waiting for this one go on at once, in the same phase.
  for (uint32_t i = 1; i < _slots.size(); ++i) {
    Slot& w = _slots[i];
    if (w.live && !w.running && w.wait == Wait::Routine && w.target == finished) {
      if (OwnerAlive(w))
        Resume(i);
      else
        Release(i);
    }
  }
}

// The slot is cleared and freed before the coroutine frame is destroyed, because destructors in
// that frame may call back into the scheduler. A slot no longer live is left alone, so it cannot
// enter the free list twice.
void RoutineScheduler::Release(uint32_t slot) {
  Slot& s = _slots[slot];
  if (!s.live) return;
  Routine::Handle h = s.h;
  s.h = {};
  s.live = false;
  s.condition = nullptr;
  ++s.generation;
  --_active;
  _free.push_back(slot);
  if (h) h.destroy();
}

void RoutineScheduler::ResumeAfterUpdate() {
  const TimeState& t = Clock();
  for (uint32_t i = 1; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (!s.live || s.running || s.sinceFrame >= t.frameCount) continue;
    bool ready = false;
    switch (s.wait) {
      case Wait::NextFrame: ready = true; break;
      case Wait::ScaledTime: ready = t.time + 1e-9 >= s.until; break;
      case Wait::RealTime: ready = t.unscaledTime + 1e-9 >= s.until; break;
      case Wait::Condition: {
        if (!OwnerAlive(s)) {
          Release(i);
          continue;
        }
        ready = s.condition->ready();
        break;
      }
      // Catches targets that ended without waking their waiter: one ended by Stop, or a child that
      // finished inside StartChild, before the parent's wait was noted.
      case Wait::Routine: ready = !IsRunning(s.target); break;
      default: break;
    }
    if (!ready) continue;
    if (!OwnerAlive(s)) {
      Release(i);
      continue;
    }
    Resume(i);
  }
}

void RoutineScheduler::ResumeAfterFixedStep() { ResumePass(Wait::FixedStep, ++_fixedPass); }

void RoutineScheduler::ResumeAtEndOfFrame() { ResumePass(Wait::EndOfFrame, ++_endPass); }

void RoutineScheduler::ResumePass(Wait kind, uint64_t pass) {
  // A wait begun during this pass (its `until` holds the pass number) waits for the next one.
  for (uint32_t i = 1; i < _slots.size(); ++i) {
    Slot& s = _slots[i];
    if (!s.live || s.running || s.wait != kind || s.until >= double(pass)) continue;
    if (!OwnerAlive(s)) {
      Release(i);
      continue;
    }
    Resume(i);
  }
}

}  // namespace engine
