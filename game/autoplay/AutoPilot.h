#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

#include "game/autoplay/LevelResult.h"
#include "game/autoplay/RaceSteering.h"
#include "game/autoplay/VirtualFinger.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace kelvora {

class CharacterBase;
class GameManager;

// The built-in player of --autoplay. It is a virtual finger: each frame, before anything reads
// input, it may only put touches into the engine's input queue, in screen pixels, as a person's
// hand would. It answers the privacy form, taps the home screen's start button once the level
// is ready, holds the floating stick through the race (RaceSteering decides where), declines the
// end-of-level offer, and reports every level that ends. It looks at what a player can see
// (where things are, how big the balls are, how far each crossing is built, which screens are
// shown) and never calls into the game or writes to it. Same seed, same pilot, same race.
//
//   AutoPilot::Install(runtime, {.levels = 1}, [](const LevelResult& r) { puts(r.ToJsonLine()...); });
//
// After `levels` levels have ended it asks the runtime to quit. A race that is not decided
// within maxRaceSeconds of game time, or no race to play within maxWaitSeconds of real time
// (offline at start, a screen it cannot get past), is given up: the pilot logs why, sets
// failed() and quits.
class AutoPilot final : public engine::EngineModule {
 public:
  struct Options {
    int levels = 0;               // stop after this many ended levels; 0: never
    double maxRaceSeconds = 600;  // game seconds a race may last before the pilot gives up
    double startDelay = 0.6;      // seconds a person takes to press start once the level is ready
    double maxWaitSeconds = 180;  // real (headless: simulated) seconds without a race to play
  };
  using ResultCallback = std::function<void(const LevelResult&)>;

  AutoPilot(engine::Runtime& runtime, Options options, ResultCallback onLevelEnded);
  ~AutoPilot() override;

  // Adds a pilot to the runtime and returns it.
  static AutoPilot& Install(engine::Runtime& runtime, Options options, ResultCallback onLevelEnded);

  void OnPhase(engine::FramePhase phase, engine::Runtime& runtime) override;

  int levelsEnded() const { return _levelsEnded; }
  bool failed() const { return _failed; }
  const std::string& failure() const { return _failure; }
  const RaceSteering& steering() const { return _steering; }

 private:
  enum class Phase { WaitingForLevel, Ready, Racing, Decided };

  void Tick(engine::Runtime& runtime);
  // Taps the control at `path` when a finger could (shown, interactable, nothing on top), at
  // most once a second, as a person waits to see a tap take. True when it tapped.
  bool TapWhenShown(const char* path, double now);
  // The one place that reads the result off the screen; false while the race is on.
  bool ReadDecision(LevelResult& out) const;
  void GiveUp(engine::Runtime& runtime, const std::string& why);

  engine::Runtime& _runtime;
  Options _options;
  ResultCallback _onLevelEnded;
  RaceSteering _steering;
  Phase _phase = Phase::WaitingForLevel;
  engine::Ref<GameManager> _level;  // the level controller of the level being played
  VirtualFinger _finger;
  double _lastTapAt = -1e9;  // real seconds
  // Real time the booster's question was first seen up; -1 while it is not.
  double _askedSince = -1;
  double _waitingSince = 0;  // real seconds since the pilot last had a race or a result
  double _readySince = 0;
  double _raceStartTime = 0;
  uint64_t _raceStartFrame = 0;
  int _raceLevel = 0;
  int _levelsEnded = 0;
  bool _failed = false;
  std::string _failure;
  std::vector<engine::Ref<CharacterBase>> _bots;  // the level's bots, found at the race start
};

}  // namespace kelvora
