/*
 * Converts the text of one remote value to a boolean or an integer on request. The output is
 * written only on success; a failure fills the error with the key and the reason. AsInt builds on
 * AsLong and adds only the 32-bit limit.
 */
#include "services/remoteconfig/RemoteValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace services {
namespace {
// The cast to unsigned char is needed because tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The messages are built in the caller's string, so one it keeps is reused (a retried read
// every second allocates nothing).
void Quoted(std::string& error, const std::string& key) {
  error.assign("remote value \"");
  error.append(key);
  error.append("\"");
}
}  // namespace

bool RemoteValue::AsBool(bool& out, std::string& error) const {
  for (const char* t : {"1", "true", "t", "yes", "y", "on"})
    if (SameIgnoringCase(text, t)) return out = true, true;
  // The empty text is in this list, so a missing key reads as false, whereas AsLong refuses it.
  for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
    if (SameIgnoringCase(text, f)) return out = false, true;
  Quoted(error, key);
  error.append(" = \"").append(text).append("\" is not a boolean");
  return false;
}

bool RemoteValue::AsLong(int64_t& out, std::string& error) const {
  if (text.empty()) {
    Quoted(error, key);
    error.append(present ? " is empty" : " is missing").append(", not an integer");
    return false;
  }
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;  // the invariant format allows a leading plus; from_chars does not
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // from_chars stops at the first character it cannot use, so "12x" leaves ptr short of the end
  // and is refused. A number beyond 64 bits sets ec.
  if (ec != std::errc() || ptr != end || begin == end) {
    Quoted(error, key);
    error.append(" = \"").append(text).append("\" is not a 64-bit integer");
    return false;
  }
  out = value;
  return true;
}

bool RemoteValue::AsInt(int32_t& out, std::string& error) const {
  int64_t value = 0;
  if (!AsLong(value, error)) return false;
  // 3000000000 becomes 2147483647 with a warning, and the call still succeeds.
  const int64_t held = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
  if (held != value)
    engine::Log::Warning("remote value \"" + key + "\" = " + text + " does not fit 32 bits; held at " +
                         std::to_string(held));
  out = int32_t(held);
  return true;
}

}  // namespace services
