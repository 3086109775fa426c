#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

class World;
class RoutineScheduler;
class SettingsStore;

struct RuntimeConfig {
  bool headless = true;
  double fixedFrameSeconds = 1.0 / 60.0;  // real frame length when headless
  uint64_t seed = 1;
  std::string assetsDir;  // folder holding scenes/, templates/, ...
  std::string dataDir;    // settings.db, logs, analytics; empty: in memory
  // A person (or a replay of one) is there to answer forms such as the privacy form. Window runs
  // are; plain headless runs are not, since nobody could answer and the form holds time still.
  bool interactive = false;
  // The device language for this run, as a language code or locale ("VI", "ja", "de_DE.UTF-8");
  // empty: the desktop's locale decides (see DeviceLanguage).
  std::string deviceLanguage;
};

// The running engine: clock, generator, world, routines, modules and the frame loop. One is
// current at a time (tests make a fresh one per test); components reach it through the static
// faces (Time, Random::Global, World::Current) rather than holding it.
class Runtime {
 public:
  explicit Runtime(RuntimeConfig config);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current();

  // Runs one frame of the fixed frame order. realSeconds is the real time since the previous
  // frame (ignored when headless, which uses the configured fixed frame length).
  void Frame(double realSeconds = 0);
  // Runs frames until `seconds` of real (simulated when headless) time have passed or Quit();
  // time spent paused counts.
  void RunFor(double seconds);
  void RunFrames(int frames);
  void Quit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

  // Application moments, forwarded to every active component. A pause also freezes the game
  // until the resume, as a phone freezes an app in the background: the frames go on (input is
  // read, so the resume can arrive, and the window keeps drawing the last picture), but game
  // time, real-time waits, physics, updates, routines, tweens, animation and sound stand still,
  // and the callbacks services post wait in the main-thread queue. Components hear the pause
  // before the freeze and the resume after it, so what they do on resume runs in a live game.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  // Between a pause and its resume.
  bool suspended() const { return _suspended; }

  const RuntimeConfig& config() const { return _config; }
  bool headless() const { return _config.headless; }
  TimeState& time() { return _time; }
  Random& random() { return _random; }
  World& world() { return *_world; }
  RoutineScheduler& routines() { return *_routines; }
  MainThreadQueue& mainThread() { return _mainThread; }
  SettingsStore& settings() { return *_settings; }
  const std::string& assetsDir() const { return _config.assetsDir; }

  // Replaces the length of each frame (frame number, measured length -> length to use); a
  // replay uses it so every frame lasts what it lasted when recorded. Empty: the usual clock.
  using FrameTimeSource = std::function<double(uint64_t frame, double measured)>;
  void SetFrameTimeSource(FrameTimeSource source) { _frameTimeSource = std::move(source); }

  void AddModule(std::unique_ptr<EngineModule> module);
  template <class T>
  T* module() const {
    for (auto& m : _modules)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<EngineModule>>& modules() const { return _modules; }
  void RunPhase(FramePhase phase);

 private:
  RuntimeConfig _config;
  TimeState _time;
  Random _random;
  MainThreadQueue _mainThread;
  std::unique_ptr<SettingsStore> _settings;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<World> _world;
  std::vector<std::unique_ptr<EngineModule>> _modules;
  FrameTimeSource _frameTimeSource;
  double _fixedAccumulator = 0;
  bool _quitRequested = false;
  bool _quitSent = false;
  bool _suspended = false;
  Runtime* _previous = nullptr;
  TimeState* _previousTime = nullptr;
  Random* _previousRandom = nullptr;
};

// The assets folder of the source tree, for tests and tools run from the build folder.
std::string DefaultAssetsDir();

}  // namespace engine
