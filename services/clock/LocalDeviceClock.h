#pragma once
#include "services/clock/IDeviceClock.h"

namespace services {

// The desktop's local clock, read once at start (or set by --now), then run on by the frame
// time the hub ticks it with: real time in a window, simulated time headless, so a headless run
// with the same options sees the same clock.
class LocalDeviceClock final : public IDeviceClock {
 public:
  // startLocalSeconds < 0: the system's local time now.
  explicit LocalDeviceClock(int64_t startLocalSeconds = -1);
  int64_t LocalSeconds() const override { return _start + int64_t(_elapsed); }
  void Tick(double realSeconds) override { _elapsed += realSeconds; }

  // The system's local wall clock now.
  static int64_t SystemLocalSeconds();

 private:
  int64_t _start;
  double _elapsed = 0;
};

}  // namespace services
