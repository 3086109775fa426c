#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace engine {
class Runtime;
}

namespace kelvora {

class CharacterBase;

// Writes the trace's `snapshot` record every `everyFrames` frames while a trace file is open:
//   {"ev":"snapshot",...,"racers":[{"id":0,"pos":[x,y,z],"curStage":1,"state":"Run1","ball":3.2,"inBridge":false},...]}
// Racers in lane order. The record is built in reused buffers, so writing it does not allocate
// once they have grown to size.
class TraceSnapshot final : public engine::EngineModule {
 public:
  explicit TraceSnapshot(int everyFrames) : _every(everyFrames > 0 ? everyFrames : 1) {}
  // Adds a writer to the runtime (nothing when everyFrames is 0 or less).
  static void Install(engine::Runtime& runtime, int everyFrames);

  void OnPhase(engine::FramePhase phase, engine::Runtime& runtime) override;
  // The racers array as written, for the current world.
  const std::string& Compose(engine::Runtime& runtime);

 private:
  int _every;
  std::vector<CharacterBase*> _racers;
  std::string _json;
};

}  // namespace kelvora
