/*
 * Checks the buffer against the picture size, then writes an opaque copy of it through
 * stb_image_write.
 */
#include "engine/platform/Screenshot.h"

#include <filesystem>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool Screenshot::SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widened before multiplying, so a large picture does not overflow int. A 2 by 2 picture needs
  // 16 bytes; extra bytes are ignored.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    Log::Error("screenshot " + path + ": no picture to save");
    return false;
  }
  std::error_code ec;
  const auto parent = std::filesystem::path(path).parent_path();
  // With ec passed this does not throw; a folder that could not be made shows up as the failed
  // write below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // The alpha channel holds blending leftovers, not transparency: save it opaque.
  std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + ptrdiff_t(size_t(width) * size_t(height) * 4));
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
    Log::Error("screenshot " + path + ": cannot write the file");
    return false;
  }
  Log::Info("screenshot saved to " + path);
  return true;
}

}  // namespace engine
