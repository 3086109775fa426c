/*
 * Breaks the system time into local calendar fields and recounts them as local seconds, which also
 * serves as the start when the constructor gets a negative one.
 */
#include "services/clock/LocalDeviceClock.h"

#include <ctime>

namespace services {

LocalDeviceClock::LocalDeviceClock(int64_t startLocalSeconds)
    : _start(startLocalSeconds >= 0 ? startLocalSeconds : SystemLocalSeconds()) {}

int64_t LocalDeviceClock::SystemLocalSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalSecondsOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

}  // namespace services
