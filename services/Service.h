#pragma once

namespace services {

// Base of every phone service. The hub ticks each one once per frame (before the game's updates)
// with the real time that passed, so delays and watch timers of the local and fake services run
// on the game thread; a service with nothing timed keeps the empty default.
class Service {
 public:
  virtual ~Service() = default;
  virtual void Tick(double realSeconds) {}
};

}  // namespace services
