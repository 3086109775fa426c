#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "game/autoplay/LevelResult.h"
#include "game/autoplay/RaceSteering.h"

namespace engine {
class Joystick;
class Runtime;
}  // namespace engine

namespace kelvora {

class CharacterBase;
class GameManager;

// The built-in player of --autoplay: presses the home screen's start button once the level is
// ready, holds the joystick through the race the way a person would (RaceSteering decides
// where), and reports every level that ends. It only presses buttons and moves the stick; it
// reads the game, never writes it.
//
//   AutoPilot::Install(runtime, {.levels = 1}, [](const LevelResult& r) { puts(r.ToJsonLine()...); });
//
// After `levels` levels have ended it asks the runtime to quit. A race that is not decided
// within maxRaceSeconds of game time is given up: the pilot logs it, sets failed() and quits.
class AutoPilot final : public engine::EngineModule {
 public:
  struct Options {
    int levels = 0;                // stop after this many ended levels; 0: never
    double maxRaceSeconds = 600;   // game seconds a race may last before the pilot gives up
    double startDelay = 0.6;       // seconds a person takes to press start once the level is ready
  };
  using ResultCallback = std::function<void(const LevelResult&)>;

  AutoPilot(engine::Runtime& runtime, Options options, ResultCallback onLevelEnded);
  ~AutoPilot() override;

  // Adds a pilot to the runtime and returns it.
  static AutoPilot& Install(engine::Runtime& runtime, Options options, ResultCallback onLevelEnded);

  void OnPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

  int levelsEnded() const { return _levelsEnded; }
  bool failed() const { return _failed; }
  const RaceSteering& steering() const { return _steering; }

 private:
  enum class Phase { WaitingForLevel, Ready, Racing, Decided };

  void Tick(engine::Runtime& runtime);
  // The one place that presses start: the home screen's button once it exists, until then the
  // level controller's StartGame that the button calls.
  void PressStart(GameManager& gm);
  // The one place that reads the result off the screen; false while the race is on.
  bool ReadDecision(LevelResult& out) const;
  // The one place that leaves the end of a level for the next one.
  void ContinueAfterLevel(engine::Runtime& runtime);
  // A stick for the player to hold: the level's own, or (while the level has none) one the pilot
  // puts in place before the player looks for it.
  void EnsureJoystick(engine::Runtime& runtime);
  void HoldStick(bool held, glm::vec2 direction);

  engine::Runtime& _runtime;
  Options _options;
  ResultCallback _onLevelEnded;
  RaceSteering _steering;
  Phase _phase = Phase::WaitingForLevel;
  engine::Ref<GameManager> _level;     // the level controller of the level being played
  engine::Ref<engine::Joystick> _stick;
  double _readySince = 0;
  double _raceStartTime = 0;
  uint64_t _raceStartFrame = 0;
  int _raceLevel = 0;
  double _decidedAt = 0;
  int _levelsEnded = 0;
  bool _failed = false;
  bool _dragging = false;
  std::vector<engine::Ref<CharacterBase>> _bots;  // the level's bots, found at the race start
};

}  // namespace kelvora
