#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  // Writes RGBA8 rows (top row first) as a PNG, creating missing parent folders. Logs and
  // returns false when the file cannot be written.
  static bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace engine
