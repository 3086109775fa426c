#pragma once
#include <cstdint>

namespace engine {

// Game time, read by components. deltaTime is min(real frame time, 1/3 s) * timeScale; headless
// runs use a fixed real frame time so a run with the same seed is the same run.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double frameSeconds = 0;  // this frame's real length, unrounded (what a recording keeps)
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start (simulated when headless), not
                            // counting the time the application spent paused
  double realTime = 0;      // every real second since start, paused ones included
  double fixedTime = 0;     // scaled time of the last fixed step
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Static face of the running engine's clock, so components read Time::deltaTime() like any
// engine value. Writers of the time scale: the consent form, the connectivity watch, the ad
// notice and the network panel.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float timeScale();
  static void setTimeScale(float scale);
  static uint64_t frameCount();

  // The clock these read: the running engine binds its own (null: none). Without one every
  // value reads as at the start.
  static void Bind(TimeState* state);
  static TimeState* bound();
};

}  // namespace engine
