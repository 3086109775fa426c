// A material file, assets/materials/*.json.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"

// Parses the bytes into a material made new for each call, so no values carry over from one input
// to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  engine::Material m;
  engine::MaterialLibrary::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", m);
  return 0;
}
