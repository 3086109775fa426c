/*
 * Appends one formatted line per call to a file held between Open and Close, and does nothing
 * while none is open.
 */
#include "engine/platform/FrameLog.h"

#include <chrono>

namespace engine {

bool FrameLog::Open(const std::string& path) {
  // Ends any earlier file first, so its buffered lines are written out and its handle is not
  // leaked.
  Close();
  _file = std::fopen(path.c_str(), "w");
  if (_file) std::setvbuf(_file, nullptr, _IOFBF, 1 << 16);
  return _file != nullptr;
}

void FrameLog::Close() {
  if (_file) std::fclose(_file);
  _file = nullptr;
}

void FrameLog::Write(uint64_t frame, double frameMs, double renderMs, float scale) {
  if (!_file) return;
  const double wallMs =
      double(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                 .count()) /
      1000.0;
  std::fprintf(_file, "{\"f\":%llu,\"wall_ms\":%.3f,\"frame_ms\":%.3f,\"render_ms\":%.3f,\"scale\":%.3g}\n",
               static_cast<unsigned long long>(frame), wallMs, frameMs, renderMs, double(scale));
}

}  // namespace engine
