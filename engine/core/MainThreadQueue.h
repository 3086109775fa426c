#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Services call back from worker threads; they post here, and the frame runs the callbacks on
// the main thread at its very start, before anything touches game state.
class MainThreadQueue {
 public:
  void Post(std::function<void()> task);
  // Runs every task posted before the call; tasks posted while draining wait for the next frame.
  size_t Drain();

 private:
  std::mutex _mutex;
  std::vector<std::function<void()>> _pending;
  std::vector<std::function<void()>> _running;
};

}  // namespace engine
