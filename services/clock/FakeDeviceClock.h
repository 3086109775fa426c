#pragma once
#include "services/clock/IDeviceClock.h"

namespace services {

// A clock for tests: it stands where the test puts it (2026-01-01 13:00:00 at first) and moves
// only when told to.
class FakeDeviceClock final : public IDeviceClock {
 public:
  int64_t seconds = LocalSecondsOf(2026, 1, 1, 13, 0, 0);
  int64_t LocalSeconds() const override { return seconds; }
  void Set(int year, int month, int day, int hour, int minute, int second = 0) {
    seconds = LocalSecondsOf(year, month, day, hour, minute, second);
  }
  void Advance(int64_t by) { seconds += by; }
};

}  // namespace services
