// The foundation's reuse paths: a pooled object's despawn-and-spawn cycle and the shared waits
// should cost no heap allocation once the pool and the wait cache are warm.
#include <benchmark/benchmark.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "game/foundation/SimplePool.h"
#include "game/foundation/Yielders.h"

#include "bench/AllocCounter.h"

namespace {

// Every pass returns all 32 objects before asking for 32 again, so the pool can serve the spawns
// from what was just returned.
void BM_PoolDespawnSpawnCycle(benchmark::State& state) {
  engine::Runtime rt({.headless = true});
  const engine::Template* coin = rt.world().AddTemplate(
      "BenchCoin", R"({"name": "BenchCoin", "children": [{"name": "Mesh"}, {"name": "Glow"}]})", "bench");
  std::vector<engine::GameObject*> live;
  for (int i = 0; i < 32; ++i) live.push_back(kelvora::SimplePool::Spawn(coin, {float(i), 0, 0}, {}));
  // Starts after the first 32 spawns and the growth of the vector, so their allocations stay out
  // of the result.
  engine::bench::AllocCounter allocations;
  int64_t cycles = 0;
  for (auto _ : state) {
    for (engine::GameObject* go : live) kelvora::SimplePool::Despawn(go);
    for (size_t i = 0; i < live.size(); ++i) live[i] = kelvora::SimplePool::Spawn(coin, {float(i), 1, 0}, {});
    // One cycle is one object, not one pass: 10 passes make 320 cycles.
    cycles += int64_t(live.size());
  }
  state.counters["allocs_per_cycle"] = double(allocations.count()) / double(cycles);
  state.SetItemsProcessed(cycles);
}
BENCHMARK(BM_PoolDespawnSpawnCycle)->Unit(benchmark::kMicrosecond);

void BM_YieldersGetWarm(benchmark::State& state) {
  const float values[] = {0.1f, 0.25f, 0.5f, 1, 2, 3};
  // Asks for each wait once before counting starts, so the timed loop meets only values already
  // requested.
  for (float v : values) kelvora::Yielders::Get(v);
  engine::bench::AllocCounter allocations;
  int64_t gets = 0;
  for (auto _ : state) {
    for (float v : values) benchmark::DoNotOptimize(&kelvora::Yielders::Get(v));
    // Equals the length of the values array and must change with it; 10 passes make 60 gets.
    gets += 6;
  }
  state.counters["allocs_per_get"] = double(allocations.count()) / double(gets);
}
BENCHMARK(BM_YieldersGetWarm);

}  // namespace
