// Laying out a level's map: drawing a generated plan and instancing its islands, crossings and
// arrows from warm templates, and filling the connector registry. Happens once per level run,
// while the home screen shows, so it must not stall a frame.
#include <benchmark/benchmark.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/maps/MapManager.h"

#include "bench/AllocCounter.h"

namespace {

void LayOut(benchmark::State& state, const char* builderTemplate, bool generated, bool withFrame = false) {
  engine::Runtime rt({.headless = true, .seed = 7, .assetsDir = engine::DefaultAssetsDir()});
  engine::World& world = rt.world();
  world.LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
      {"name": "ConnectorManager", "components": [{"type": "ConnectorManager"}]}]})");
  const engine::Template* source = world.LoadTemplate(builderTemplate);
  if (!source) {
    state.SkipWithError("no map builder template");
    return;
  }
  // Warm: every island and crossing template parsed once, as after the first level.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    rt.random().Seed(seed);
    kelvora::MapManager* warm = world.Instantiate(*source)->GetComponent<kelvora::MapManager>();
    generated ? warm->AutoGenMap() : warm->GenMap();
    world.DestroyImmediate(warm->gameObject());
    rt.Frame();  // the world compacts its component list at the end of a frame
  }

  uint64_t seed = 100, allocations = 0, objects = 0, layouts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    rt.random().Seed(++seed);
    kelvora::MapManager* builder = world.Instantiate(*source)->GetComponent<kelvora::MapManager>();
    const size_t before = world.objectCount();
    engine::bench::AllocCounter counter;
    state.ResumeTiming();

    generated ? builder->AutoGenMap() : builder->GenMap();
    if (withFrame) rt.Frame();  // the physics step that first sees the new colliders

    state.PauseTiming();
    allocations += counter.count();
    objects += world.objectCount() - before;
    ++layouts;
    world.DestroyImmediate(builder->gameObject());
    rt.Frame();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects) / double(layouts);
  state.counters["allocs"] = double(allocations) / double(layouts);
}

void BM_MapLayoutGenerated(benchmark::State& state) { LayOut(state, "maps/MapBuilder", true); }
BENCHMARK(BM_MapLayoutGenerated)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same, plus the frame after it, whose physics step first meets the map's colliders.
void BM_MapLayoutGeneratedAndFrame(benchmark::State& state) { LayOut(state, "maps/MapBuilder", true, true); }
BENCHMARK(BM_MapLayoutGeneratedAndFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

// The largest hand-built map (level 5: carriage, long ice, stairs and elevator).
void BM_MapLayoutHandBuilt4(benchmark::State& state) { LayOut(state, "maps/Map_4", false); }
BENCHMARK(BM_MapLayoutHandBuilt4)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
