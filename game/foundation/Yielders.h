#pragma once
#include <unordered_map>

#include "engine/routine/Routine.h"

namespace kelvora {

// Shared wait objects, so a timed step does not make a new wait each time. A wait holds no
// state of the routine awaiting it, so one object serves every routine:
//   co_await Yielders::Get(0.5f);
class Yielders {
 public:
  // A wait of that many seconds of scaled game time; the same object for the same value.
  // Entries are kept for the life of the application (the callers use a handful of values).
  static const engine::WaitForSeconds& Get(float seconds);
  static const engine::WaitForEndOfFrame& EndOfFrame();
  // The wait until right after the next physics step.
  static const engine::WaitForFixedUpdate& FixedUpdate();

 private:
  static std::unordered_map<float, engine::WaitForSeconds>& TimeInterval();
};

}  // namespace kelvora
