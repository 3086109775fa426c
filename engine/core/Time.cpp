/*
 * Answers each static read from the bound TimeState, or from a default one while none is bound.
 * Nothing here advances the clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
TimeState* g_bound = nullptr;
TimeState& State() {
  static TimeState none;
  return g_bound ? *g_bound : none;
}
}  // namespace

void Time::Bind(TimeState* state) { g_bound = state; }
TimeState* Time::bound() { return g_bound; }

float Time::deltaTime() {
  const TimeState& t = State();
  // Inside a fixed step the fixed delta is answered, 0.02 s by default, so code that moves by
  // deltaTime advances by the step and not by the frame.
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
double Time::time() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return State().unscaledTime; }
float Time::timeScale() { return State().timeScale; }
void Time::setTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
uint64_t Time::frameCount() { return State().frameCount; }

}  // namespace engine
