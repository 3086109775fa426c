/*
 * Maps keys to names and back through one table indexed by the enum's value.
 */
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {
// Entries must keep the enum's order, since the key's value is the index: Key::W is 5 and finds
// "W".
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "Unknown", "Left",      "Right",  "Up",  "Down", "W",   "A",  "S",  "D",  "Escape", "Space",
    "Enter",   "Backspace", "Delete", "Tab", "Home", "End", "F1", "F2", "F3", "F4",
};
}  // namespace

std::string_view KeyName(Key key) { return size_t(key) < kNames.size() ? kNames[size_t(key)] : kNames[0]; }

Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return Key(i);
  return Key::Unknown;
}

}  // namespace engine
