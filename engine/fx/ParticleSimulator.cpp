#include "engine/fx/ParticleSimulator.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {
ParticleSimulator* currentSimulator = nullptr;
}

// After the animators (30): an effect riding on an animated part sees its pose of this frame.
ENGINE_MODULE(ParticleSimulator, 40);

ParticleSimulator::ParticleSimulator(Runtime& runtime) : _runtime(runtime), _previous(currentSimulator) {
  currentSimulator = this;
  _systems.reserve(128);
}

ParticleSimulator::~ParticleSimulator() {
  for (ParticleSystem* s : _systems) s->_simulatorIndex = -1;
  if (currentSimulator == this) currentSimulator = _previous;
}

ParticleSimulator* ParticleSimulator::Current() { return currentSimulator; }

void ParticleSimulator::OnPhase(FramePhase phase, Runtime& runtime) {
  if (phase == FramePhase::Animation) Advance(runtime.time().deltaTime);
}

void ParticleSimulator::Advance(float seconds) {
  // Simulate calls no game code, so the list cannot change under the loop.
  for (ParticleSystem* s : _systems) s->Simulate(seconds);
}

int ParticleSimulator::particleCount() const {
  int n = 0;
  for (const ParticleSystem* s : _systems) n += s->particleCount();
  return n;
}

void ParticleSimulator::Register(ParticleSystem* system) {
  if (system->_simulatorIndex >= 0) return;
  system->_simulatorIndex = int(_systems.size());
  _systems.push_back(system);
}

void ParticleSimulator::Unregister(ParticleSystem* system) {
  const int index = system->_simulatorIndex;
  if (index < 0 || size_t(index) >= _systems.size() || _systems[size_t(index)] != system) return;
  // Swap-remove: the order of simulation does not matter, each system draws from its own generator.
  _systems[size_t(index)] = _systems.back();
  _systems[size_t(index)]->_simulatorIndex = index;
  _systems.pop_back();
  system->_simulatorIndex = -1;
}

uint64_t ParticleSimulator::NextSeed() {
  // splitmix64 of (run seed, creation count): well spread seeds from neighbouring counts.
  uint64_t z = _runtime.config().seed * 0x9E3779B97F4A7C15ull + (++_created);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace engine
