#pragma once
#include "engine/core/EngineModule.h"

namespace kelvora {

// Ends the run cleanly on SIGTERM or SIGINT. The handler only records the signal; at the start
// of the next frame this module asks the runtime to quit, so the frame runs to its end, the quit
// moment reaches every component and the trace is closed whole, as on any other exit. A second
// signal while that happens gets the default action (the process ends at once).
class QuitOnSignal final : public engine::EngineModule {
 public:
  // Installs the handlers and adds the module to the runtime.
  static void Install(engine::Runtime& runtime);
  // The signal that stopped the run, or 0.
  static int received();

  void OnPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
};

}  // namespace kelvora
