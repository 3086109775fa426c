// Cost of a whole race, headless: the real game from the loading screen on, the autoplay pilot
// steering the player against three bots on the hand-built map of level index 3 (stairs-free:
// plain, ice, elevator, automatic ice and lava crossings), with a spill of 24 coins (or none) (rigid
// bodies) lying on the first two islands. Each iteration is one frame of the race; allocations
// are counted over the measured frames only, after the effect pools are warm.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "game/autoplay/AutoPilot.h"
#include "game/foundation/SimplePool.h"
#include "game/level/GameManager.h"
#include "game/maps/MapManager.h"
#include "services/FakeServices.h"
#include "services/ServiceHub.h"
#include "game/profile/StoredKeys.h"

namespace {
using namespace kelvora;

void BM_Race(benchmark::State& state) {
  engine::Runtime rt({.headless = true, .seed = 5, .assetsDir = engine::DefaultAssetsDir()});
  auto fakes = services::MakeFakeServices(rt.mainThread());
  services::ServiceHub::Install(rt, std::move(fakes.set));
  rt.settings().SetInt(StoredKeys::LEVEL.name, int(state.range(0)));
  bool decided = false;
  AutoPilot::Install(rt, {.levels = 0}, [&decided](const LevelResult&) { decided = true; });
  rt.world().LoadScene(0);
  // Loading screen, home screen, start; then five seconds into the race.
  for (int i = 0; i < 60 * 40 && !(GameManager::ins && GameManager::ins->isGamePlaying); ++i) rt.Frame();
  if (!GameManager::ins || !GameManager::ins->isGamePlaying) {
    state.SkipWithError("the race did not start");
    return;
  }
  if (const engine::Template* coin = rt.world().LoadTemplate("items/Coin"))
    for (int i = 0; i < int(state.range(1)); ++i) {
      const auto& island = MapManager::ins->listIsland[size_t(i % 2)];
      const glm::vec3 at = island->transform()->position() + glm::vec3(-7 + (i % 12) * 1.3f, 0.3f, 2 + (i / 12) * 8);
      rt.world().Instantiate(*coin, at, glm::quat(1, 0, 0, 0));
    }
  // A pool makes an effect instance the first time more are asked for than wait on its stack;
  // that is warm-up, not racing, so one ready instance per racer is made here, out of sight,
  // and put back before anything updates it.
  {
    constexpr int kRacers = 4;
    std::vector<engine::GameObject*> warm;
    for (const engine::TemplateRef* fx : {&GameManager::ins->fx_SnowBreak, &GameManager::ins->fx_Smoke})
      for (int i = 0; i < kRacers; ++i)
        warm.push_back(SimplePool::Spawn(*fx, glm::vec3(0, -1000, 0), glm::quat(1, 0, 0, 0)));
    for (engine::GameObject* go : warm)
      if (go) SimplePool::Despawn(go);
  }
  rt.RunFrames(60 * 5);

  engine::bench::AllocCounter allocations;
  int64_t frames = 0, allocFrames = 0;
  uint64_t last = allocations.count();
  for (auto _ : state) {
    rt.Frame();
    ++frames;
    const uint64_t now = allocations.count();
    if (now != last) ++allocFrames;
    last = now;
  }
  state.counters["allocs_per_frame"] = double(allocations.count()) / double(frames);
  state.counters["frames_with_allocs"] = double(allocFrames);
  state.counters["still_racing"] = decided ? 0 : 1;
}
// 25 s of racing at 60 frames a second; the race lasts about 50 s.
// Arguments: level index, coins spilled.
BENCHMARK(BM_Race)->Args({3, 24})->Args({3, 0})->Iterations(1500)->Unit(benchmark::kMicrosecond);
}  // namespace
