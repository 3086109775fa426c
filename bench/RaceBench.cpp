// Cost of a whole race, headless: the real game from the loading screen on, the autoplay pilot
// steering the player against three bots on the hand-built map of level index 3 (stairs-free:
// plain, ice, elevator, automatic ice and lava crossings), with a spill of 24 coins (or none) (rigid
// bodies) lying on the first two islands, and the first island's elephant with the coins it
// leaves when a ball or the end of its life kills it. Each iteration is one frame of the race;
// allocations are counted over the measured frames only, after the effect and coin pools are warm.
#include <benchmark/benchmark.h>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/animals/Animal.h"
#include "game/animals/AnimalController.h"
#include "game/autoplay/AutoPilot.h"
#include "game/emotes/Emoji.h"
#include "game/foundation/SimplePool.h"
#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"
#include "game/maps/MapManager.h"
#include "game/racers/SnowHitManager.h"

#include "bench/AllocCounter.h"

namespace {
using namespace kelvora;

constexpr int kFirstGeneratedLevel = 5;

void BM_Race(benchmark::State& state) {
  // The hand-built levels (indices 0 to 4) play on seed 5; every generated one draws its own map
  // from a seed of its own, so no two levels measure the same layout.
  const int level = int(state.range(0));
  const uint64_t seed = level < kFirstGeneratedLevel ? 5 : uint64_t(100 + level);
  engine::Runtime rt({.headless = true, .seed = seed, .assetsDir = engine::DefaultAssetsDir()});
  auto fakes = services::MakeFakeServices(rt.mainThread());
  services::ServiceHub::Install(rt, std::move(fakes.set));
  rt.settings().SetInt(StoredKeys::LEVEL.name, level);
  bool decided = false;
  AutoPilot::Install(rt, {.levels = 0}, [&decided](const LevelResult&) { decided = true; });
  rt.world().LoadScene(0);
  // Loading screen, home screen, start.
  for (int i = 0; i < 60 * 40 && !(GameManager::ins && GameManager::ins->isGamePlaying); ++i) rt.Frame();
  if (!GameManager::ins || !GameManager::ins->isGamePlaying) {
    state.SkipWithError("the race did not start");
    return;
  }
  // Spilled the way a dead animal spills them, one spot each, so they jump and settle first.
  for (int i = 0; i < int(state.range(1)); ++i) {
    const auto& island = MapManager::ins->listIsland[size_t(i % 2)];
    const glm::vec3 at = island->transform()->position() + glm::vec3(-7 + (i % 12) * 1.3f, 0.1f, 2 + (i / 12) * 8);
    GameManager::ins->SpawnCoin(1, at);
  }
  // A pool makes an instance the first time more are asked for than wait on its stack; that is
  // warm-up, not racing, so ready instances are made here, out of sight, and put back before
  // anything updates them: an effect per racer, the most coins an animal leaves, the elephant,
  // the emote pictures and the snow chunks a second of spray from every racer keeps out.
  {
    constexpr int kRacers = 4, kMostCoins = 9, kChunksPerRacer = 16;
    std::vector<engine::GameObject*> warm;
    auto make = [&warm](const engine::TemplateRef& source, int count) {
      for (int i = 0; i < count; ++i)
        warm.push_back(SimplePool::Spawn(source, glm::vec3(0, -1000, 0), glm::quat(1, 0, 0, 0)));
    };
    make(GameManager::ins->fx_SnowBreak, kRacers);
    make(GameManager::ins->fx_Smoke, kRacers);
    make(GameManager::ins->objCoin, kMostCoins);
    if (const AnimalInfo* elephant = GameManager::ins->GetAnimal(AnimalName::Elephant)) make(elephant->obj, 1);
    // Every racer keeps its last emote's picture in its bubble until its next emote.
    if (const Emoji* emoji = Emoji::ins.get())
      for (const auto* list : {&emoji->emojiFun, &emoji->emojiSad})
        for (const engine::TemplateRef& picture : *list) make(picture, kRacers);
    std::vector<SnowHitManager*> sprays;
    rt.world().FindObjectsOfType<SnowHitManager>(sprays);
    if (!sprays.empty()) make(sprays.front()->objSnowHit, kRacers * kChunksPerRacer);
    for (engine::GameObject* go : warm)
      if (go) SimplePool::Despawn(go);
  }
  // One second into the race: the elephant comes out about a second later (3 s after the level
  // scene loaded) and the racers meet it on their way over the first island.
  rt.RunFrames(60);
  engine::Ref<Animal> animal;
  bool looked = false;
  int64_t animalFrames = 0;

  engine::bench::AllocCounter allocations;
  int64_t frames = 0, allocFrames = 0;
  uint64_t last = allocations.count();
  for (auto _ : state) {
    rt.Frame();
    ++frames;
    const uint64_t now = allocations.count();
    if (now != last) ++allocFrames;
    last = now;
    if (!looked && AnimalController::ins && AnimalController::ins->numBoss) {
      animal = rt.world().FindObjectOfType<Animal>();
      looked = true;
    }
    if (animal && animal->gameObject()->activeSelf()) ++animalFrames;
  }
  state.counters["allocs_per_frame"] = double(allocations.count()) / double(frames);
  state.counters["frames_with_allocs"] = double(allocFrames);
  state.counters["animal_frames"] = double(animalFrames);
  state.counters["still_racing"] = decided ? 0 : 1;
  if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::Current()) {
    state.counters["colliders"] = physics->stats().colliders;
    state.counters["bodies"] = physics->stats().bodies;
    state.counters["sleeping_bodies"] = physics->stats().sleepingBodies;
  }
}
// 25 s of racing at 60 frames a second, from 1 s after the start; level 3's race lasts about
// 45 s. Level 0's lasts about 23 s, so it is measured for 20 s. Arguments: level index, coins
// spilled. Level 3 is the one compared with the general engine (with coins and without).
BENCHMARK(BM_Race)->Args({0, 24})->Iterations(1200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Race)
    ->Args({1, 24})
    ->Args({2, 24})
    ->Args({3, 24})
    ->Args({3, 0})
    ->Args({4, 24})
    ->Args({5, 24})
    ->Args({6, 24})
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);
}  // namespace
