// Any outside JSON text, strict and tolerant, through the one parser every reader uses.
#include "engine/core/SafeJson.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool tolerate : {false, true}) {
    nlohmann::json out;
    engine::SafeJson::Limits limits;
    limits.tolerateHugeNumbers = tolerate;
    const engine::SafeJson::Result r = engine::SafeJson::Parse(text, out, limits);
    if (r.ok) (void)engine::SafeJson::Describe(out, 4096);
  }
  return 0;
}
