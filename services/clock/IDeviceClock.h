#pragma once
#include <cstdint>
#include <string>

#include "services/Service.h"

namespace services {

// The device's local wall clock: whole seconds from 1970-01-01 00:00 to the local date and time
// (the local reading counted as if it were UTC, so no time zone is needed to turn it back into a
// date). Notifications and day counts read it; tests set it.
class IDeviceClock : public Service {
 public:
  virtual int64_t LocalSeconds() const = 0;
};

// "YYYY-MM-DDTHH:MM:SS" <-> local seconds. Parse is false (and leaves `out`) for any other text
// or an impossible date.
bool ParseLocalTime(const std::string& text, int64_t& out);
// 9999-12-31T23:59:59, the latest time that form holds: the game keeps no time past it (a
// notification due later would be written in a form its next start cannot read).
inline constexpr int64_t kLatestLocalSeconds = 253402300799;
std::string FormatLocalTime(int64_t localSeconds);
// Local seconds of a civil date and time; the inverse of the date part of FormatLocalTime.
int64_t LocalSecondsOf(int year, int month, int day, int hour, int minute, int second);
// The civil date of local seconds.
void CivilDateOf(int64_t localSeconds, int& year, int& month, int& day);

}  // namespace services
