// A template or scene file, built into objects through the component registry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

namespace {
// A runtime (its store, physics, pools and the asset templates it has loaded) costs far more to
// build than an input costs to run, so one serves a batch of inputs. Each input still goes
// through the whole path (template, instance, scene, two frames) and leaves no object behind; a
// unique template name keeps an input that fails to parse from meeting the one before it. The
// runtime is built again after a batch, and at once if an input asked it to stop, so the
// dormant prototypes of old inputs cannot pile up and every input gets its frames.
constexpr int kInputsPerRuntime = 200;

engine::Runtime& RuntimeForNextInput(int& served) {
  static std::unique_ptr<engine::Runtime> runtime;
  if (!runtime || served >= kInputsPerRuntime || runtime->quitRequested()) {
    const bool first = !runtime;
    runtime.reset();
    runtime = std::make_unique<engine::Runtime>(
        engine::RuntimeConfig{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
    served = 0;
    // The last runtime goes at exit before the engine's own statics (made with the first one).
    if (first) std::atexit([] { runtime.reset(); });
  }
  ++served;
  return *runtime;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  static int served = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Runtime& rt = RuntimeForNextInput(served);
  engine::World& world = rt.world();
  if (const engine::Template* t = world.AddTemplate("Fuzzed" + std::to_string(served), text, "fuzzed.json"))
    world.Instantiate(*t);
  world.LoadSceneFromJson("Fuzzed", text);
  rt.RunFrames(2);
  for (int scene : {1, 0})
    while (!world.roots(scene).empty()) world.DestroyImmediate(world.roots(scene).back());
  return 0;
}
