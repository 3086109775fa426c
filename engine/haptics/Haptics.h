#pragma once
#include "engine/core/EngineModule.h"
#include "engine/haptics/HapticKind.h"

namespace engine {

class Runtime;

// The desktop's vibration: a connected game controller rumbles with a pattern per kind. Every
// request writes a `haptic` trace record (kind), with or without a controller, so headless runs
// show what a phone would have felt. Window runs open SDL's game-controller subsystem; headless
// runs never touch a device.
class Haptics : public EngineModule {
 public:
  explicit Haptics(Runtime& runtime);
  ~Haptics() override;

  // Asks the running engine's haptics for one pattern. Does nothing without a runtime.
  static void Play(HapticKind kind);
  // Phones that need their haptic engine started ask for it here; a controller needs nothing.
  static void Prepare() {}

  // True while a game controller is open to rumble.
  bool hasController() const { return _controller != nullptr; }

  void OnPhase(FramePhase phase, Runtime& runtime) override {}

 private:
  void Rumble(HapticKind kind);
  // Opens the first attached game controller, or drops one that was unplugged.
  bool FindController();

  bool _subsystem = false;
  void* _controller = nullptr;  // SDL_GameController*, kept out of the header
};

}  // namespace engine
