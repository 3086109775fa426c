#include "engine/replay/InputRecorder.h"

#include <memory>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace engine {

InputRecorder* InputRecorder::Install(Runtime& runtime, const std::string& path, const RecordingHeader& header,
                                      std::string& error) {
  Input* input = runtime.module<Input>();
  // "-" is standard output (the console in the browser): each line goes out whole as it is made.
  const bool toStandardOutput = path == "-";
  FILE* file = toStandardOutput ? stdout : std::fopen(path.c_str(), "w");
  if (!file || !input) {
    if (file && !toStandardOutput) std::fclose(file);
    error = "cannot write the recording " + path;
    return nullptr;
  }
  std::unique_ptr<InputRecorder> recorder(
      new InputRecorder(runtime, *input, file, !runtime.headless(), toStandardOutput));
  InputRecorder* raw = recorder.get();
  raw->WriteLine(FormatRecordingHeader(header));
  input->SetObserver(
      [raw](uint64_t frame, const InputEvent& event) { raw->WriteLine(FormatRecordedEvent(frame, event)); });
  runtime.AddModule(std::move(recorder));
  return raw;
}

InputRecorder::InputRecorder(Runtime& runtime, Input& input, FILE* file, bool frameTimes, bool standardOutput)
    : _runtime(runtime), _input(input), _file(file), _frameTimes(frameTimes), _standardOutput(standardOutput) {
  if (!_standardOutput) std::setvbuf(_file, nullptr, _IOFBF, 1 << 16);
}

InputRecorder::~InputRecorder() {
  Finish(_runtime.time().frameCount);
  if (_file && !_standardOutput) std::fclose(_file);
}

void InputRecorder::OnPhase(FramePhase phase, Runtime& runtime) {
  // Window frames last what the machine gave them; headless ones the header's fixed length.
  // Written straight to the buffered file: this runs every frame and must not allocate.
  if (phase == FramePhase::GatherInput && _frameTimes && !_finished) {
    std::fprintf(_file, "{\"f\":%llu,\"dt\":%.17g}\n", static_cast<unsigned long long>(runtime.time().frameCount),
                 runtime.time().frameSeconds);
    if (_standardOutput) std::fflush(_file);
  }
}

void InputRecorder::Finish(uint64_t frame) {
  if (_finished || !_file) return;
  _finished = true;
  // Detached first, so no event can follow the end line.
  _input.SetObserver(nullptr);
  WriteLine(FormatRecordingEnd(frame));
  std::fflush(_file);
}

void InputRecorder::WriteLine(const std::string& line) {
  if (!_file) return;
  std::fwrite(line.data(), 1, line.size(), _file);
  std::fputc('\n', _file);
  if (_standardOutput) std::fflush(_file);
}

}  // namespace engine
