#pragma once
#include <memory>
#include <string>

#include "engine/replay/InputScript.h"

#include "app/AppOptions.h"

namespace engine {
class DataFolder;
class Runtime;
class InputRecorder;
class InputReplayer;
}  // namespace engine

namespace kelvora {

class AutoPilot;

// Sets up the data folder, log, trace and engine for one run and loads the first scene (Start);
// the frame loop (RunGame, one per platform) then runs frames until done(), and Finish ends the
// run and gives the process exit status. Everything lives on the heap, so a loop that returns
// to the browser between frames loses nothing.
class GameApp {
 public:
  explicit GameApp(AppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // False when the run cannot start; Finish then gives the status with the reason printed.
  bool Start();
  engine::Runtime& runtime() { return *_runtime; }
  const AppOptions& options() const { return _options; }
  // The run ended as asked: a quit was requested or --seconds have passed.
  bool done() const;
  int Finish();

 private:
  int Begin();
  int Fail(const std::string& reason) const;
  int Stop(const std::string& reason);  // Fail, after letting go of the runtime

  AppOptions _options;
  int _status = 0;
  std::unique_ptr<engine::DataFolder> _data;
  engine::InputScript _replay;
  std::unique_ptr<engine::Runtime> _runtime;
  AutoPilot* _pilot = nullptr;
  engine::InputRecorder* _recorder = nullptr;
  engine::InputReplayer* _replayer = nullptr;
};

// Runs the game for these options to its end and returns the exit status. The desktop runs
// the frames in a loop of its own; the browser hands each frame to the page's animation frames.
int RunGame(AppOptions options);

}  // namespace kelvora
