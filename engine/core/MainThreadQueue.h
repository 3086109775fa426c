#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Services call back from worker threads; they post here, and the frame runs the callbacks on
// the main thread at its very start, before anything touches game state.
class MainThreadQueue {
 public:
  void Post(std::function<void()> task) { Post(nullptr, std::move(task)); }
  // A task tagged with its owner: Forget(owner) drops it if it has not run yet, so an owner
  // that dies first may post tasks that use it without keeping anything alive for them.
  void Post(const void* owner, std::function<void()> task);
  // Drops the owner's tasks that have not run; main thread only (owners die there).
  void Forget(const void* owner);
  // Runs every task posted before the call; tasks posted while draining wait for the next frame.
  size_t Drain();

 private:
  struct Task {
    const void* owner = nullptr;
    std::function<void()> run;
    bool forgotten = false;
  };
  std::mutex _mutex;
  std::vector<Task> _pending;
  std::vector<Task> _running;  // main thread only
};

}  // namespace engine
