#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// What a recording says about the run it came from. A script written by hand has none.
struct RecordingHeader {
  bool present = false;
  std::string version;  // the build that recorded it
  uint64_t seed = 0;
  int width = 540, height = 960;
  double fixedDt = 1.0 / 60;  // frame length of frames the recording gives no length for
  bool interactive = true;    // a person was there to answer forms
  std::string language;       // the device's language or locale then ("de_DE.UTF-8"); may be empty
  int64_t clockStart = -1;    // the device's local wall clock at start, in seconds; < 0: not kept
};

// One line of a recording or a script, run in order (docs/replay.md has the format).
struct ReplayStep {
  enum class Kind : uint8_t {
    Event,  // an input event at frame `frame`
    End,    // the recorded run stopped after frame `frame`
    Tap,    // taps the centre of the shown control named `target`; without a frame, waits for it
    Drag,   // a finger down on points[0], one point a frame, `seconds` held at the last, then up
    After,  // waits `seconds` of game time
  };
  Kind kind = Kind::Event;
  int64_t frame = -1;  // -1: as soon as the step before it is done
  InputEvent event;
  double seconds = 0;
  std::string target;
  std::vector<glm::vec2> points;
  int line = 0;  // in the file, from 1
};

struct InputScript {
  RecordingHeader header;
  std::vector<ReplayStep> steps;
  // (frame, recorded length) of the frames the recording names, by frame number: one entry a
  // line, so a recording costs memory by its size, never by its frame numbers.
  std::vector<std::pair<uint64_t, double>> frameTimes;

  // The recorded length of frame `frame`, or `fallback`.
  double FrameTime(uint64_t frame, double fallback) const;
};

// Reads a recording or script. False with `error` naming the line ("line 3: ...") when a line is
// not one of the forms, or holds a value no run of the game can have (the header's values get the
// command line's limits); nothing is half-read then. ReadInputScript reads only a regular file of
// at most kMaxRecordingBytes, refusing links, pipes and devices.
inline constexpr size_t kMaxRecordingBytes = size_t(256) << 20;
bool ParseInputScript(std::string_view text, InputScript& out, std::string& error);
bool ReadInputScript(const std::string& path, InputScript& out, std::string& error);

// The lines a recording is written in.
std::string FormatRecordingHeader(const RecordingHeader& header);
std::string FormatRecordedEvent(uint64_t frame, const InputEvent& event);
std::string FormatRecordingEnd(uint64_t frame);

}  // namespace engine
