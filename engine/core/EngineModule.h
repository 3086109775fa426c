#pragma once
#include <functional>
#include <memory>

namespace engine {

class Runtime;

// The moments of a frame at which an engine module (physics, tweens, animation, input,
// rendering) does its work. Components get theirs through World; modules get these.
enum class FramePhase {
  GatherInput,      // step 2a: the window, a replay and the pilot put this frame's events into
                    // Input's queue; nothing reads input yet
  PollInput,        // step 2b: Input applies the queue, then the UI and the stick read it
  PhysicsStep,      // step 3: after FixedUpdate, once per fixed step
  DeliverContacts,  // step 3: trigger and collision callbacks, after the step
  Tweens,           // step 6
  Animation,        // step 8
  Render,           // step 10, window mode only
};

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnPhase(FramePhase phase, Runtime& runtime) = 0;
  // The scene of the level is about to be replaced (before its objects are destroyed).
  virtual void OnSceneUnloading(Runtime& runtime) {}
  // The application went to the background (paused) or came back. While it is away no frame
  // phase but the input ones and Render runs: a module keeps nothing going on its own (sound).
  virtual void OnApplicationPause(bool paused, Runtime& runtime) {}
};

// Modules that every runtime has (physics, tweens, animation) register a factory once with
// ENGINE_MODULE; a Runtime creates them in registration order of `order` (lower first).
struct ModuleRegistration {
  ModuleRegistration(int order, std::function<std::unique_ptr<EngineModule>(Runtime&)> factory);
};

#define ENGINE_MODULE_CONCAT2(a, b) a##b
#define ENGINE_MODULE_CONCAT(a, b) ENGINE_MODULE_CONCAT2(a, b)
#define ENGINE_MODULE(Type, order)                                                         \
  static ::engine::ModuleRegistration ENGINE_MODULE_CONCAT(moduleRegistration_, __LINE__)( \
      order, [](::engine::Runtime& rt) { return std::make_unique<Type>(rt); })

}  // namespace engine
