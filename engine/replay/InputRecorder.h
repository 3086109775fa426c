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
// and when the recorder goes.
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
  InputRecorder(Runtime& runtime, Input& input, FILE* file, bool frameTimes);
  void WriteLine(const std::string& line);

  Runtime& _runtime;
  Input& _input;  // made before and gone after every module added later, as this one is
  FILE* _file = nullptr;
  bool _frameTimes = false;
  bool _finished = false;
};

}  // namespace engine
