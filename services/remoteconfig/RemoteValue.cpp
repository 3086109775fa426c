#include "services/remoteconfig/RemoteValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/core/Log.h"

namespace services {

bool RemoteValue::AsBool(bool& out, std::string& error) const {
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* t : {"1", "true", "t", "yes", "y", "on"})
    if (lower == t) return out = true, true;
  for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
    if (lower == f) return out = false, true;
  error = "remote value \"" + key + "\" = \"" + text + "\" is not a boolean";
  return false;
}

bool RemoteValue::AsLong(int64_t& out, std::string& error) const {
  if (text.empty()) {
    error = "remote value \"" + key + "\" is " + (present ? "empty" : "missing") + ", not an integer";
    return false;
  }
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (*begin == '+') ++begin;  // the invariant format allows a leading plus; from_chars does not
  int64_t value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) {
    error = "remote value \"" + key + "\" = \"" + text + "\" is not a 64-bit integer";
    return false;
  }
  out = value;
  return true;
}

bool RemoteValue::AsInt(int32_t& out, std::string& error) const {
  int64_t value = 0;
  if (!AsLong(value, error)) return false;
  const int64_t held = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
  if (held != value)
    engine::Log::Warning("remote value \"" + key + "\" = " + text + " does not fit 32 bits; held at " +
                         std::to_string(held));
  out = int32_t(held);
  return true;
}

}  // namespace services
