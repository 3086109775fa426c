// An animator controller file, assets/anim/*.json.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

// Accepted and rejected input count alike: the result and the error text are dropped, so an input
// fails only by crashing or hanging Parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  std::string error;
  (void)engine::AnimatorController::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json",
                                          error);
  return 0;
}
