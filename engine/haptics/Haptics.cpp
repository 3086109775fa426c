/*
 * Turns a haptic request into a trace record and, when a game controller is attached, a timed
 * rumble of its motors. Play finds the current runtime's module and passes the kind to Rumble,
 * which checks for a controller on each request before sending the pattern. Without SDL's
 * subsystem that path ends in FindController, with the trace already written.
 */
#include "engine/haptics/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"

namespace engine {

ENGINE_MODULE(Haptics, 55);

namespace {
// Strengths are fractions of 65535: 0x9000 is 36864, about 56 percent.
struct Pattern {
  Uint16 low, high;  // motor strengths, 0..65535
  Uint32 ms;
};

// Short and light for taps, longer and stronger for the big kinds, as a phone feels them.
Pattern PatternOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Default:
    case HapticKind::Vibrate: return {0x9000, 0x9000, 180};
    case HapticKind::Selection: return {0x0000, 0x3000, 25};
    case HapticKind::LightImpact: return {0x2000, 0x5000, 40};
    case HapticKind::MediumImpact: return {0x5000, 0x8000, 60};
    case HapticKind::HeavyImpact: return {0x9000, 0xC000, 90};
    case HapticKind::Success: return {0x3000, 0x7000, 120};
    case HapticKind::Warning: return {0x6000, 0x6000, 150};
    case HapticKind::Failure: return {0xA000, 0xA000, 220};
  }
  return {0x9000, 0x9000, 180};
}

SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }
}  // namespace

Haptics::Haptics(Runtime& runtime) {
  if (runtime.headless()) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    _subsystem = true;
  else
    Log::Warning(std::string("Haptics: no game controller support (") + SDL_GetError() + "); vibration is traced only");
}

Haptics::~Haptics() {
  // The handle belongs to the subsystem, so it is closed before the subsystem quits.
  if (_controller) SDL_GameControllerClose(AsController(_controller));
  _controller = nullptr;
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Haptics::Play(HapticKind kind) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  if (auto r = Trace::Begin("haptic")) r.Str("kind", TraceName(kind));
  if (Haptics* h = rt->module<Haptics>()) h->Rumble(kind);
}

bool Haptics::FindController() {
  if (!_subsystem) return false;
  // An attached controller keeps its handle between requests; an unplugged one is closed, and the
  // first in SDL's list that opens replaces it. A controller plugged in mid-run is therefore found
  // at the next request.
  if (_controller && SDL_GameControllerGetAttached(AsController(_controller))) return true;
  if (_controller) SDL_GameControllerClose(AsController(_controller));
  _controller = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
      _controller = c;
      return true;
    }
  }
  return false;
}

void Haptics::Rumble(HapticKind kind) {
  if (!FindController()) return;
  const Pattern p = PatternOf(kind);
  // A controller without motors answers -1; that is not worth a log line per tap.
  SDL_GameControllerRumble(AsController(_controller), p.low, p.high, p.ms);
}

}  // namespace engine
