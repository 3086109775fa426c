// The font list, assets/fonts/fonts.json.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/text/FontCatalog.h"

// Parses the bytes as a font list, then looks up one fixed name so that Find also runs on whatever
// catalogue came out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  const engine::FontCatalog c =
      engine::FontCatalog::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fonts.json", "/assets");
  (void)c.Find("DejaVuSans");
  return 0;
}
