#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace services {

// Hands work to the main-thread queue, at once or after a delay of real seconds that the owning
// service counts down in its Tick. Either way the work runs at the start of a later frame, never
// inside the call that asked for it, the way a phone service answers from its own thread.
// Work still in the queue when its poster (and so the service owning it) is gone is dropped,
// so posted work may use the service freely. Used on the game thread only.
// The work waits in lists the poster keeps, and the queue gets a task that only names the
// poster, so posting allocates nothing once the lists have grown to their use.
class DelayedPoster {
 public:
  explicit DelayedPoster(engine::MainThreadQueue& queue) : _queue(queue) {}
  ~DelayedPoster();
  DelayedPoster(const DelayedPoster&) = delete;
  DelayedPoster& operator=(const DelayedPoster&) = delete;

  // delaySeconds <= 0: posted now, so it runs on the next frame.
  void Post(double delaySeconds, std::function<void()> work);
  void Tick(double realSeconds);
  // Forgets work not yet posted (work already in the queue still runs).
  void Clear() { _waiting.clear(); }
  size_t waiting() const { return _waiting.size(); }
  engine::MainThreadQueue& queue() const { return _queue; }

 private:
  struct Waiting {
    double remaining;
    std::function<void()> work;
  };
  void PostNow(std::function<void()> work);
  void RunNextPosted();
  engine::MainThreadQueue& _queue;
  std::vector<Waiting> _waiting;
  std::vector<std::function<void()>> _posted;  // in the queue, oldest at _postedHead
  size_t _postedHead = 0;
};

}  // namespace services
