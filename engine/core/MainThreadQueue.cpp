#include "engine/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(const void* owner, std::function<void()> task) {
  std::lock_guard lock(_mutex);
  _pending.push_back({owner, std::move(task), false});
}

void MainThreadQueue::Forget(const void* owner) {
  if (!owner) return;
  {
    std::lock_guard lock(_mutex);
    std::erase_if(_pending, [owner](const Task& t) { return t.owner == owner; });
  }
  // Tasks of this drain not yet run are skipped (one may be running now: it is not touched).
  for (Task& t : _running)
    if (t.owner == owner) t.forgotten = true;
}

size_t MainThreadQueue::Drain() {
  {
    std::lock_guard lock(_mutex);
    if (_pending.empty()) return 0;
    _running.swap(_pending);
  }
  const size_t n = _running.size();
  for (size_t i = 0; i < _running.size(); ++i) {
    Task& t = _running[i];
    if (!t.forgotten && t.run) t.run();
  }
  _running.clear();
  return n;
}

}  // namespace engine
