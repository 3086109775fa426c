#include "services/DelayedPoster.h"

#include "engine/core/MainThreadQueue.h"

namespace services {

DelayedPoster::~DelayedPoster() { _queue.Forget(this); }

void DelayedPoster::Post(double delaySeconds, std::function<void()> work) {
  if (delaySeconds <= 0) {
    PostNow(std::move(work));
    return;
  }
  _waiting.push_back({delaySeconds, std::move(work)});
}

void DelayedPoster::PostNow(std::function<void()> work) {
  _posted.push_back(std::move(work));
  // The queue keeps its order, so each of these tasks runs the oldest posted work.
  _queue.Post(this, [this] { RunNextPosted(); });
}

void DelayedPoster::RunNextPosted() {
  if (_postedHead >= _posted.size()) return;
  std::function<void()> work = std::move(_posted[_postedHead++]);
  if (_postedHead == _posted.size()) {
    _posted.clear();
    _postedHead = 0;
  }
  if (work) work();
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
