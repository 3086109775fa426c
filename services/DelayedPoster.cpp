#include "services/DelayedPoster.h"

#include "engine/core/MainThreadQueue.h"

namespace services {

void DelayedPoster::Post(double delaySeconds, std::function<void()> work) {
  if (delaySeconds <= 0) {
    PostNow(std::move(work));
    return;
  }
  _waiting.push_back({delaySeconds, std::move(work)});
}

void DelayedPoster::PostNow(std::function<void()> work) {
  _queue.Post([alive = std::weak_ptr<char>(_alive), work = std::move(work)] {
    if (alive.lock() && work) work();
  });
}

void DelayedPoster::Tick(double realSeconds) {
  // Work that falls due is posted in the order it was asked for.
  for (size_t i = 0; i < _waiting.size();) {
    _waiting[i].remaining -= realSeconds;
    if (_waiting[i].remaining <= 1e-9) {
      PostNow(std::move(_waiting[i].work));
      _waiting.erase(_waiting.begin() + long(i));
    } else {
      ++i;
    }
  }
}

}  // namespace services
