#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldFrame.h"
#include "engine/store/SettingsStore.h"

namespace engine {
namespace detail {
struct ModuleFactory {
  int order;
  std::function<std::unique_ptr<EngineModule>(Runtime&)> create;
};
std::vector<ModuleFactory>& ModuleFactories();
}  // namespace detail

namespace {
Runtime* currentRuntime = nullptr;
// A fixed step is due when the accumulator holds one, give or take rounding of the frame sums.
constexpr double kStepSlack = 1e-9;
}  // namespace

Runtime::Runtime(RuntimeConfig config) : _config(std::move(config)), _random(_config.seed) {
  _previous = currentRuntime;
  currentRuntime = this;
  _previousTime = Time::bound();
  _previousRandom = Random::boundGlobal();
  Time::Bind(&_time);
  Random::BindGlobal(&_random);
  if (_config.assetsDir.empty()) _config.assetsDir = DefaultAssetsDir();
  _settings = std::make_unique<SettingsStore>();
  _settings->Open(_config.dataDir.empty() ? std::string(":memory:") : _config.dataDir + "/settings.db");
  _routines = std::make_unique<RoutineScheduler>();
  _world = std::make_unique<World>(*this);
  for (auto& factory : detail::ModuleFactories()) _modules.push_back(factory.create(*this));
}

Runtime::~Runtime() {
  // Objects go first so components can still unregister from the modules they used.
  WorldFrame::DestroyEverything(*_world);
  _routines->StopAll();
  while (!_modules.empty()) _modules.pop_back();
  _world.reset();
  _routines.reset();
  _settings.reset();
  currentRuntime = _previous;
  Time::Bind(_previousTime);
  Random::BindGlobal(_previousRandom);
}

Runtime* Runtime::Current() { return currentRuntime; }

void Runtime::AddModule(std::unique_ptr<EngineModule> module) {
  ENGINE_ASSERT_OR_RETURN(module, "a module to add");
  _modules.push_back(std::move(module));
}

void Runtime::RunPhase(FramePhase phase) {
  for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnPhase(phase, *this);
}

void Runtime::Frame(double realSeconds) {
  TimeState& t = _time;
  double real = _config.headless ? _config.fixedFrameSeconds : std::max(0.0, realSeconds);
  // A replay gives every frame the length it had when it was recorded.
  if (_frameTimeSource) real = _frameTimeSource(t.frameCount + 1, real);
  const bool wasSuspended = _suspended;
  const double timeBefore = t.time, unscaledBefore = t.unscaledTime;
  t.frameSeconds = real;
  t.realTime += real;
  t.unscaledDeltaTime = wasSuspended ? 0.0f : float(real);
  t.unscaledTime += t.unscaledDeltaTime;
  t.deltaTime = wasSuspended ? 0.0f : float(std::min(real, double(t.maximumDeltaTime)) * t.timeScale);
  t.time += t.deltaTime;
  ++t.frameCount;  // a replay counts paused frames too: its events are keyed by frame

  if (!wasSuspended) {
    _mainThread.Drain();  // 1 (posted work waits while the game is away)
    // A store that could not be read or written is tried again every few seconds.
    _settings->Tick(t.unscaledTime);
  }
  RunPhase(FramePhase::GatherInput);  // 2: events into the input queue,
  RunPhase(FramePhase::PollInput);    //    then applied and read
  if (_suspended) {
    // Paused in this frame's input: the game stops at that moment, so the frame's time is
    // taken back rather than spent on nothing.
    if (!wasSuspended) {
      t.time = timeBefore;
      t.unscaledTime = unscaledBefore;
      t.deltaTime = 0;
      t.unscaledDeltaTime = 0;
    }
    RunPhase(FramePhase::Render);
    if (_quitRequested) SendApplicationQuit();
    return;
  }

  _fixedAccumulator += t.deltaTime;  // 3
  while (_fixedAccumulator + kStepSlack >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
    _fixedAccumulator -= t.fixedDeltaTime;
    t.inFixedStep = true;
    t.fixedTime += t.fixedDeltaTime;
    WorldFrame::RunFixedUpdate(*_world);
    RunPhase(FramePhase::PhysicsStep);
    RunPhase(FramePhase::DeliverContacts);
    _routines->ResumeAfterFixedStep();
    t.inFixedStep = false;
  }
  if (_fixedAccumulator < 0) _fixedAccumulator = 0;

  WorldFrame::RunStartAndUpdate(*_world);  // 4
  _routines->ResumeAfterUpdate();          // 5
  RunPhase(FramePhase::Tweens);            // 6
  WorldFrame::RunLateUpdate(*_world);      // 7
  RunPhase(FramePhase::Animation);         // 8
  _routines->ResumeAtEndOfFrame();         // 9
  WorldFrame::RunEndOfFrame(*_world);
  RunPhase(FramePhase::Render);  // 10 (only the window module draws)
  // A stop asked during the frame (the window closed, the pilot done) ends with the quit moment.
  if (_quitRequested) SendApplicationQuit();
}

void Runtime::RunFrames(int frames) {
  for (int i = 0; i < frames && !_quitRequested; ++i) Frame();
}

void Runtime::RunFor(double seconds) {
  using Clock = std::chrono::steady_clock;
  const double end = _time.realTime + seconds;
  auto last = Clock::now();
  const auto framePeriod = std::chrono::duration<double>(1.0 / 60.0);
  while (!_quitRequested && _time.realTime + 1e-9 < end) {
    if (_config.headless) {
      Frame();
      continue;
    }
    // Window frames are paced at 60 per second without vertical sync.
    auto now = Clock::now();
    Frame(std::chrono::duration<double>(now - last).count());
    last = now;
    auto next = now + std::chrono::duration_cast<Clock::duration>(framePeriod);
    std::this_thread::sleep_until(next - std::chrono::milliseconds(1));
    while (Clock::now() < next) std::this_thread::yield();
  }
}

void Runtime::SendApplicationPause(bool paused) {
  if (paused) {
    WorldFrame::SendApplicationPause(*_world, true);
    // A phone may end an app in the background without another word: what the run traced so
    // far is on disk before it goes.
    Trace::Flush();
    if (_suspended) return;
    _suspended = true;
    for (auto& m : _modules) m->OnApplicationPause(true, *this);
    return;
  }
  if (_suspended) {
    _suspended = false;
    for (auto& m : _modules) m->OnApplicationPause(false, *this);
  }
  WorldFrame::SendApplicationPause(*_world, false);
}
void Runtime::SendApplicationQuit() {
  if (_quitSent) return;  // the window and the end of a timed run may both ask
  _quitSent = true;
  WorldFrame::SendApplicationQuit(*_world);
}

std::string DefaultAssetsDir() {
  if (const char* env = std::getenv("KELVORA_ASSETS")) return env;
  return std::string(KELVORA_SOURCE_DIR) + "/assets";
}

}  // namespace engine
