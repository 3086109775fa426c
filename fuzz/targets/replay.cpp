// A recording or input script given to --replay.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/replay/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::InputScript script;
  std::string error;
  engine::ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error);
  return 0;
}
