#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> task) {
  std::lock_guard lock(_mutex);
  _pending.push_back(std::move(task));
}

size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(_mutex);
    if (_pending.empty()) return 0;
    _running.swap(_pending);
  }
  const size_t n = _running.size();
  for (auto& task : _running)
    if (task) task();
  _running.clear();
  return n;
}

}  // namespace engine
