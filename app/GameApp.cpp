#include "app/GameApp.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Trace.h"
#include "engine/platform/Window.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolder.h"
#include "game/autoplay/AutoPilot.h"
#include "game/autoplay/TraceSnapshot.h"
#include "services/LocalServices.h"
#include "services/ServiceHub.h"

namespace kelvora {

int GameApp::Fail(const std::string& reason) const {
  std::fprintf(stderr, "kelvora: %s\n", reason.c_str());
  return 1;
}

int GameApp::Run() {
  const AppOptions& o = _options;
  engine::DataFolder data(o.dataDir);
  if (std::string problem = data.Prepare(); !problem.empty()) return Fail(problem);
  engine::Log::OpenFile(data.path("kelvora.log"));

  const std::string assets = o.assetsDir.empty() ? engine::DefaultAssetsDir() : o.assetsDir;
  if (!std::filesystem::exists(assets + "/scenes/Loading.json"))
    return Fail("cannot read the first scene " + assets + "/scenes/Loading.json");
  // The trace is written with plain file calls: aimed into the data folder it could replace the
  // store or the log.
  if (!o.tracePath.empty() && data.Contains(o.tracePath))
    return Fail("the trace file " + o.tracePath + " is inside the data folder " + data.root() + "; choose another");
  if (!o.tracePath.empty() && !engine::Trace::Open(o.tracePath))
    return Fail("cannot write the trace file " + o.tracePath);

  engine::Log::Info("kelvora: seed " + std::to_string(o.seed));
  std::fprintf(stderr, "seed %llu\n", static_cast<unsigned long long>(o.seed));
  int status = 0;
  {
    engine::Runtime runtime({.headless = o.headless,
                             .fixedFrameSeconds = o.fixedDt,
                             .seed = o.seed,
                             .assetsDir = assets,
                             .dataDir = data.root()});
    if (!o.headless) {
      engine::WindowOptions window;
      window.width = o.width;
      window.height = o.height;
      window.screenshotPath = o.screenshotPath;
      window.screenshotAt = o.screenshotAt;
      if (!engine::CreateWindowModule(runtime, window))
        return Fail("cannot open a window with OpenGL 3.3 (no display?); try --headless");
    }
    // The phone services of this run: the desktop ones, keeping their files in the data folder.
    services::ServiceHub::Install(runtime, services::MakeLocalServices(runtime.mainThread(),
                                                                       {.dataDir = data.root(), .offline = o.offline}));
    if (o.traceEvery > 0) TraceSnapshot::Install(runtime, o.traceEvery);
    AutoPilot* pilot = nullptr;
    if (o.autoplay) {
      // One result line per ended level on standard output: a contract with tools.
      pilot = &AutoPilot::Install(runtime, {.levels = o.levels}, [](const LevelResult& result) {
        std::printf("%s\n", result.ToJsonLine().c_str());
        std::fflush(stdout);
      });
    }
    runtime.world().LoadScene(0);
    if (o.seconds >= 0) {
      runtime.RunFor(o.seconds);
    } else {
      while (!runtime.quitRequested()) runtime.RunFor(1.0);
    }
    runtime.SendApplicationQuit();
    if (const std::string& failure = runtime.world().sceneLoadFailure(); !failure.empty()) status = Fail(failure);
    else if (pilot && pilot->failed()) status = Fail("autoplay gave up: a race was not decided in time");
  }
  engine::Trace::Close();
  engine::Log::CloseFile();
  return status;
}

}  // namespace kelvora
