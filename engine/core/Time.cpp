#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState& State() { return Runtime::Current()->time(); }
}  // namespace

float Time::deltaTime() {
  const TimeState& t = State();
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
