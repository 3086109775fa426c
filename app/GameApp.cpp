#include "app/GameApp.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/Window.h"
#include "engine/replay/InputRecorder.h"
#include "engine/replay/InputReplayer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolder.h"

#include "services/LocalServices.h"
#include "services/ServiceHub.h"
#include "services/clock/LocalDeviceClock.h"

#include "game/autoplay/AutoPilot.h"
#include "game/autoplay/TraceSnapshot.h"

#include "app/QuitOnSignal.h"

namespace kelvora {

int GameApp::Fail(const std::string& reason) const {
  std::fprintf(stderr, "kelvora: %s\n", reason.c_str());
  return 1;
}

GameApp::GameApp(AppOptions options) : _options(std::move(options)) {}
GameApp::~GameApp() = default;

bool GameApp::Start() {
  _status = Begin();
  return _runtime != nullptr && _status == 0;
}

int GameApp::Begin() {
  const AppOptions& o = _options;
  _data = std::make_unique<engine::DataFolder>(o.dataDir);
  engine::DataFolder& data = *_data;
  if (std::string problem = data.Prepare(); !problem.empty()) return Fail(problem);
  // Before anything is written there: a second game on the folder would keep its own profile in
  // memory, and the last one to write would win over the other's progress.
  if (std::string problem = data.Lock(); !problem.empty()) return Fail(problem);
  // Files named on the command line are written with plain file calls: aimed into the data
  // folder they could replace the store, the log or the lock. "-" is standard output.
  for (const auto& [option, path] :
       {std::pair{"--trace", &o.tracePath}, std::pair{"--record", &o.recordPath},
        std::pair{"--frame-log", &o.frameLogPath}, std::pair{"--screenshot", &o.screenshotPath}}) {
    if (!path->empty() && *path != "-" && data.Contains(*path))
      return Fail(std::string(option) + " " + *path + " is inside the data folder " + data.root() +
                  "; choose a file elsewhere");
  }
  engine::Log::OpenFile(data.path("kelvora.log"));

  const std::string assets = o.assetsDir.empty() ? engine::DefaultAssetsDir() : o.assetsDir;
  if (!std::filesystem::exists(assets + "/scenes/Loading.json"))
    return Fail("cannot read the first scene " + assets + "/scenes/Loading.json");
  if (!o.tracePath.empty() && !engine::Trace::Open(o.tracePath))
    return Fail("cannot write the trace file " + o.tracePath);

  // A replay is the recorded run again: its seed, screen and frame lengths, not this command's.
  engine::InputScript& replay = _replay;
  bool interactive = !o.headless;
  AppOptions& run = _options;
  if (!o.replayPath.empty()) {
    std::string error;
    if (!engine::ReadInputScript(o.replayPath, replay, error)) return Fail("replay: " + error);
    interactive = true;  // a script stands for a person who answers forms
    if (const engine::RecordingHeader& h = replay.header; h.present) {
      run.seed = h.seed;
      run.width = h.width;
      run.height = h.height;
      run.fixedDt = h.fixedDt;
      interactive = h.interactive;
      run.lang = h.language;
      if (h.version != KELVORA_VERSION)
        std::fprintf(stderr, "kelvora: warning: %s was recorded by build %s, this is %s; the run may differ\n",
                     o.replayPath.c_str(), h.version.c_str(), KELVORA_VERSION);
    }
  }

  // The language is fixed for the run at its start, so a recording can say which it was.
  if (run.lang.empty()) run.lang = engine::DeviceLanguage::DesktopLocale();

  // Once, on standard error and in the log: the seed that makes this run again.
  engine::Log::Info("kelvora: seed " + std::to_string(o.seed));
  {
    _runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{.headless = o.headless,
                                                                       .fixedFrameSeconds = o.fixedDt,
                                                                       .seed = o.seed,
                                                                       .assetsDir = assets,
                                                                       .dataDir = data.root(),
                                                                       .interactive = interactive,
                                                                       .deviceLanguage = o.lang});
    engine::Runtime& runtime = *_runtime;
    engine::Input::SetScreenSize(o.width, o.height);  // headless lays out on the same screen
    // Before the window: SDL keeps handlers that are already set.
    QuitOnSignal::Install(runtime);
    if (!o.headless) {
      engine::WindowOptions window;
      window.width = o.width;
      window.height = o.height;
      window.screenshotPath = o.screenshotPath;
      window.screenshotAt = o.screenshotAt;
      window.ignoreInput = !o.replayPath.empty();
      window.renderScale = float(o.renderScale);
      window.frameLogPath = o.frameLogPath;
      if (!engine::CreateWindowModule(runtime, window))
        return Stop("cannot open a window with OpenGL 3.3 (no display?); try --headless");
    }
    // The phone services of this run: the desktop ones, keeping their files in the data folder.
    // The device clock starts from --now, the recording's start, or the desktop's clock, and then
    // runs on frame time; its start is kept in a recording so the replay sees the same times.
    int64_t now = replay.header.clockStart;
    if (!o.now.empty() && !services::ParseLocalTime(o.now, now))
      return Stop("--now " + o.now + " is not a local time YYYY-MM-DDTHH:MM:SS");
    if (now < 0) now = services::LocalDeviceClock::SystemLocalSeconds();
    services::ServiceHub::Install(
        runtime, services::MakeLocalServices(runtime.mainThread(), {.dataDir = data.root(),
                                                                    .offline = o.offline,
                                                                    .remoteConfigSource = o.remoteConfig,
                                                                    .ads = {.fill = o.ads != "fail", .loadDelay = 0.5},
                                                                    .nowLocalSeconds = now}));
    if (o.traceEvery > 0) TraceSnapshot::Install(runtime, o.traceEvery);
    if (o.autoplay) {
      // One result line per ended level on standard output: a contract with tools.
      _pilot = &AutoPilot::Install(runtime, {.levels = o.levels}, [](const LevelResult& result) {
        std::printf("%s\n", result.ToJsonLine().c_str());
        std::fflush(stdout);
      });
    }
    if (!o.recordPath.empty()) {
      std::string error;
      _recorder = engine::InputRecorder::Install(runtime, o.recordPath,
                                                 {.present = true,
                                                  .version = KELVORA_VERSION,
                                                  .seed = o.seed,
                                                  .width = engine::Input::screenWidth(),
                                                  .height = engine::Input::screenHeight(),
                                                  .fixedDt = o.fixedDt,
                                                  .interactive = interactive,
                                                  .language = o.lang,
                                                  .clockStart = now},
                                                 error);
      if (!_recorder) return Stop(error);
    }
    _replayer = o.replayPath.empty() ? nullptr : &engine::InputReplayer::Install(runtime, std::move(replay));
    runtime.world().LoadScene(0);
  }
  return 0;
}

int GameApp::Stop(const std::string& reason) {
  _runtime.reset();
  return Fail(reason);
}

bool GameApp::done() const {
  return _runtime->quitRequested() ||
         (_options.seconds >= 0 && _runtime->time().unscaledTime + 1e-9 >= _options.seconds);
}

int GameApp::Finish() {
  int status = _status;
  if (_runtime) {
    engine::Runtime& runtime = *_runtime;
    runtime.SendApplicationQuit();
    engine::InputRecorder* recorder = _recorder;
    engine::InputReplayer* replayer = _replayer;
    AutoPilot* pilot = _pilot;
    if (recorder) recorder->Finish(runtime.time().frameCount);
    if (replayer && replayer->failed()) status = Fail("replay: " + replayer->error());
    if (const std::string& failure = runtime.world().sceneLoadFailure(); !failure.empty())
      status = Fail(failure);
    else if (pilot && pilot->failed())
      status = Fail("autoplay gave up: " + pilot->failure());
    if (const int signal = QuitOnSignal::received()) {
      // Stopped from outside: the usual status of a signalled process, after a clean exit.
      Fail(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
      status = 128 + signal;
    }
    _runtime.reset();
  }
  engine::Trace::Close();
  engine::Log::CloseFile();
  return status;
}

}  // namespace kelvora
