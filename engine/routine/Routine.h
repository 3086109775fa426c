#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineScheduler;

// Handle of a started routine; stale once the routine has finished or was stopped.
struct RoutineHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// A step routine: a C++20 coroutine that runs on the main thread and waits with co_await on
// the waits below. It does nothing until started on a component (Component::StartRoutine),
// then runs at once up to its first wait. Write routines as member functions or free functions
// taking their arguments by value: a lambda's captures do not live in the coroutine frame.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Coroutine frames come from a pool of size classes, so starting a routine in steady state
    // reuses memory instead of calling the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    RoutineScheduler* scheduler = nullptr;
    uint32_t slot = 0;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& other) noexcept : _h(std::exchange(other._h, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (_h) _h.destroy();
      _h = std::exchange(other._h, {});
    }
    return *this;
  }
  ~Routine() {
    if (_h) _h.destroy();
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  // Hands the coroutine to the scheduler; this object is empty afterwards.
  Handle release() { return std::exchange(_h, {}); }
  explicit operator bool() const { return bool(_h); }

  // co_await of a routine inside another starts it on the same owner and waits for its end.
  bool await_ready() const noexcept { return !_h; }
  void await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  Handle _h;
};

// Base of condition waits: polled once per frame after Update.
struct WaitCondition {
  virtual ~WaitCondition() = default;
  virtual bool ready() = 0;
};

// The waits. Each is cheap to copy and holds no state of the waiting routine, so one wait
// object may be shared by many routines (see the foundation's wait cache).
struct WaitForSeconds {  // scaled game time: stalls while the time scale is 0
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {  // real time: runs on at time scale 0
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {  // resumes after the Updates of the next frame
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {  // resumes right after the next physics step
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {  // resumes at the end of this frame
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Waits until a predicate holds (polled once per frame, from the next frame on).
template <class Predicate>
struct WaitUntil final : WaitCondition {
  explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
  bool ready() override { return bool(predicate()); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  Predicate predicate;
};

template <class Predicate>
struct WaitWhile final : WaitCondition {
  explicit WaitWhile(Predicate p) : predicate(std::move(p)) {}
  bool ready() override { return !bool(predicate()); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
  Predicate predicate;
};

// Waiting for another started routine: co_await handle.
struct WaitForRoutine {
  RoutineHandle target;
  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle h) { return {h}; }

namespace detail {
void SuspendOnCondition(Routine::Handle h, WaitCondition* condition);
}

template <class Predicate>
void WaitUntil<Predicate>::await_suspend(Routine::Handle h) {
  detail::SuspendOnCondition(h, this);
}
template <class Predicate>
void WaitWhile<Predicate>::await_suspend(Routine::Handle h) {
  detail::SuspendOnCondition(h, this);
}

}  // namespace engine
