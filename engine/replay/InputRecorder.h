#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/replay/InputScript.h"

namespace engine {

class Input;
class Runtime;

// Writes every input event that reached the input queue, with the frame it was applied in, to a
// recording (docs/replay.md): first a header with the seed, the screen size and the build, then
// one line an event, and for window runs each frame's real length so a replay can give every
// frame the time it had. Finish() writes the frame the run stopped at; the file is flushed then
// and when the recorder goes. The path "-" is standard output, each line flushed as it is written
// (in the browser, one console message a line): the recording is then the header line (the one
// with "kelvora_input") and the lines that start with {"f": among whatever else the run prints
// there (docs/replay.md).
class InputRecorder final : public EngineModule {
 public:
  // Null, with `error` set, when the file cannot be written.
  static InputRecorder* Install(Runtime& runtime, const std::string& path, const RecordingHeader& header,
                                std::string& error);
  ~InputRecorder() override;

  void OnPhase(FramePhase phase, Runtime& runtime) override;
  // The run stopped after `frame`: the last line. Later calls do nothing.
  void Finish(uint64_t frame);

 private:
  InputRecorder(Runtime& runtime, Input& input, FILE* file, bool frameTimes, bool standardOutput);
  void WriteLine(const std::string& line);

  Runtime& _runtime;
  Input& _input;  // made before and gone after every module added later, as this one is
  FILE* _file = nullptr;
  bool _frameTimes = false;
  bool _finished = false;
  bool _standardOutput = false;  // stdout is not ours to buffer or close
};

}  // namespace engine
