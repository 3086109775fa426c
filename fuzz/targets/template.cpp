// A template or scene file, built into objects through the component registry.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
  if (const engine::Template* t = rt.world().AddTemplate("Fuzzed", text, "fuzzed.json")) rt.world().Instantiate(*t);
  rt.world().LoadSceneFromJson("Fuzzed", text);
  rt.RunFrames(2);
  return 0;
}
