/*
 * Converts between calendar dates and a count of seconds by integer arithmetic, without asking the
 * system for a time zone. Parsing and formatting both rest on the two day conversions, and parsing
 * runs its date through both directions to find impossible ones.
 */
#include <cstdio>

#include "services/clock/IDeviceClock.h"

namespace services {
namespace {
// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // The fraction gives the days before a month counted from March: April is 1, and (153 + 2) / 5 =
  // 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before the division: day 1460, the last of the first four
  // years, gives 1459 / 365 = 3, not 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}
// Plain division rounds towards zero, which would put -1 second on day 0; this gives day -1,
// 1969-12-31.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }
}  // namespace

int64_t LocalSecondsOf(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + int64_t(hour) * 3600 + minute * 60 + second;
}

void CivilDateOf(int64_t localSeconds, int& year, int& month, int& day) {
  CivilFromDays(FloorDiv(localSeconds, 86400), year, month, day);
}

bool ParseLocalTime(const std::string& text, int64_t& out) {
  int y, mo, d, h, mi, s;
  char tail;
  // A seventh match means text after the seconds, so exactly six are required.
  if (text.size() != 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  // The scan's widths are upper limits, so the separators' places are checked too.
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return false;
  const int64_t seconds = LocalSecondsOf(y, mo, d, h, mi, s);
  int cy, cm, cd;
  CivilDateOf(seconds, cy, cm, cd);
  if (cy != y || cm != mo || cd != d) return false;  // 2026-02-30 and the like
  out = seconds;
  return true;
}

std::string FormatLocalTime(int64_t localSeconds) {
  int y, mo, d;
  CivilDateOf(localSeconds, y, mo, d);
  // Floor division keeps this in 0..86399 even before 1970: -1 gives 86399, or 23:59:59.
  const int64_t inDay = localSeconds - FloorDiv(localSeconds, 86400) * 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, int(inDay / 3600), int(inDay / 60 % 60),
                int(inDay % 60));
  return text;
}

}  // namespace services
