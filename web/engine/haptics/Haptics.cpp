// A phone's browser vibrates through navigator.vibrate where it has it (Android's; iOS has
// none, and the call is then skipped). Every request is traced as on the desktop.
#include "engine/haptics/Haptics.h"

#include <emscripten.h>

#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"

namespace engine {

ENGINE_MODULE(Haptics, 55);

namespace {
// Milliseconds per kind: short taps, longer buzzes for the big moments.
int DurationOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::Default:
    case HapticKind::Vibrate: return 180;
    case HapticKind::Selection: return 25;
    case HapticKind::LightImpact: return 40;
    case HapticKind::MediumImpact: return 60;
    case HapticKind::HeavyImpact: return 90;
    case HapticKind::Success: return 120;
    case HapticKind::Warning: return 150;
    case HapticKind::Failure: return 220;
  }
  return 180;
}
}  // namespace

Haptics::Haptics(Runtime& runtime) {
  _subsystem = !runtime.headless() && EM_ASM_INT({
    return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
  }) != 0;
}

Haptics::~Haptics() = default;

void Haptics::Play(HapticKind kind) {
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  if (auto r = Trace::Begin("haptic")) r.Str("kind", TraceName(kind));
  if (Haptics* h = rt->module<Haptics>()) h->Rumble(kind);
}

bool Haptics::FindController() { return _subsystem; }

void Haptics::Rumble(HapticKind kind) {
  if (!FindController()) return;
  EM_ASM({ try { navigator.vibrate($0); } catch (e) {} }, DurationOf(kind));
}

}  // namespace engine
