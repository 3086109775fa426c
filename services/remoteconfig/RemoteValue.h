#pragma once
#include <cstdint>
#include <string>

namespace services {

// One value of the remote configuration as the service hands it out: always text (a key the
// configuration lacks reads as the empty text), converted on request. A conversion that fails
// returns false and leaves a message naming the key and the text in `error`.
struct RemoteValue {
  std::string key;
  std::string text;
  bool present = false;  // the configuration (fetched or defaults) has the key

  // True for 1, true, t, yes, y, on; false for 0, false, f, no, n, off and the empty text;
  // case is ignored. Anything else is an error.
  bool AsBool(bool& out, std::string& error) const;
  // A 64-bit decimal integer (optional sign, digits only, no blanks); empty text is an error.
  bool AsLong(int64_t& out, std::string& error) const;
  // AsLong for a value kept in 32 bits: one beyond is held at the nearer limit, with a warning
  // naming the key, rather than wrapped (2^31 would become a negative time).
  bool AsInt(int32_t& out, std::string& error) const;
};

}  // namespace services
