#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Keys the game and the tools read, named by what is printed on them so no SDL keycode
// reaches game code. Letters are the physical WASD cluster plus the few an edit field needs.
enum class Key : uint8_t {
  Unknown,
  Left,
  Right,
  Up,
  Down,
  W,
  A,
  S,
  D,
  Escape,
  Space,
  Enter,
  Backspace,
  Delete,
  Tab,
  Home,
  End,
  F1,
  F2,
  F3,
  F4,
  Count,
};

// The key's printed name as recordings and scripts spell it ("Left", "W", "Enter", "F1").
std::string_view KeyName(Key key);
// The key of that name, or Unknown.
Key KeyFromName(std::string_view name);

}  // namespace engine
