#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// One JSON line per frame shown in the window, for the window benchmark (bench/window-bench.sh):
//   {"f":12,"wall_ms":1798108002123.456,"frame_ms":9.81,"render_ms":6.02,"scale":1}
// `wall_ms` is the wall clock (Unix milliseconds) when the frame's swap returned, so a tool that
// noted when it started the process can tell how long the first frame took to appear;
// `frame_ms` runs from the frame's input gathering to that moment (its pacing sleep left out),
// `render_ms` is the renderer's part, `scale` the 3D pass's render scale. Lines are written
// into the stream's own buffer, so a frame allocates nothing; the file is complete at Close.
class FrameLog {
 public:
  FrameLog() = default;
  ~FrameLog() { Close(); }
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool open() const { return _file != nullptr; }
  void Write(uint64_t frame, double frameMs, double renderMs, float scale);

 private:
  FILE* _file = nullptr;
};

}  // namespace engine
