#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {

class ParticleSystem;
class Runtime;

// The engine module that advances every enabled ParticleSystem at the Animation moment of the
// frame (after LateUpdate), in scaled time, headless as well as in a window; the particle pass
// reads the same list to draw them.
class ParticleSimulator final : public EngineModule {
 public:
  explicit ParticleSimulator(Runtime& runtime);
  ~ParticleSimulator() override;
  ParticleSimulator(const ParticleSimulator&) = delete;
  ParticleSimulator& operator=(const ParticleSimulator&) = delete;

  static ParticleSimulator* Current();

  void OnPhase(FramePhase phase, Runtime& runtime) override;
  void Advance(float seconds);

  // Enabled systems, in no particular order.
  const std::vector<ParticleSystem*>& systems() const { return _systems; }
  // Live particles over every system.
  int particleCount() const;

  // Called by ParticleSystem when it is enabled and disabled.
  void Register(ParticleSystem* system);
  void Unregister(ParticleSystem* system);
  // A seed for the next system created in this run: the run's seed mixed with a creation count.
  uint64_t NextSeed();

 private:
  Runtime& _runtime;
  std::vector<ParticleSystem*> _systems;
  uint64_t _created = 0;
  ParticleSimulator* _previous = nullptr;
};

}  // namespace engine
