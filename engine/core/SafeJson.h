#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Parses JSON that comes from outside the program (assets, stored files, downloads) without
// ever throwing, and within limits no file the game writes comes near: a size cap, a nesting
// cap (the library's dump and our readers recurse, so an 80,000-deep value would overflow the
// stack), numbers that fit a double. A repeated member is reported rather than silently
// overwritten.
class SafeJson {
 public:
  struct Limits {
    size_t maxBytes = size_t(8) << 20;
    int maxDepth = 64;
    // Strict (false): a number beyond a double makes the text unusable. Tolerant (true): the
    // number becomes the text "out-of-range number <digits>", so a reader that checks types
    // refuses that one value and keeps the rest.
    bool tolerateHugeNumbers = false;
  };
  struct Result {
    bool ok = false;
    std::string error;                  // why the text cannot be used at all
    std::vector<std::string> warnings;  // parsed, but a member was repeated or dropped
  };

  // A container that would open level maxDepth + 1 is dropped from its parent with one warning
  // naming its member; the levels above it and everything beside it are kept.
  static Result Parse(std::string_view text, nlohmann::json& out, const Limits& limits);
  static Result Parse(std::string_view text, nlohmann::json& out) { return Parse(text, out, Limits{}); }

  // dump() that cannot throw (bytes that are not UTF-8 are replaced) and is cut to maxChars.
  static std::string Describe(const nlohmann::json& value, size_t maxChars = 60);
};

}  // namespace engine
