// Cost of one physics step in a world the size of a race: 60 static colliders (20 decks and 40
// rails), 60 static trigger volumes (checkpoints and drop zones), 30 spinning coin triggers
// moved by their transforms, 5 racer bodies driven along the track, then 10 downward rays.
// Argument 1 sinks the coins into the decks: every coin then overlaps a deck and, since it
// turns, is tested exactly every step (the worst case for the trigger pass).
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "bench/AllocCounter.h"

namespace {
using namespace engine;

// Counts what the triggers report, so the events are really delivered to a component.
struct PickupCounter : Component {
  int enters = 0;
  int exits = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
  void OnTriggerExit(Collider*) override { ++exits; }
};

constexpr float kStep = 0.02f;
constexpr float kTrackLength = 200;

struct RaceWorld {
  Runtime rt{{.headless = true}};
  PhysicsWorld* physics = rt.module<PhysicsWorld>();
  std::vector<Rigidbody*> racers;
  std::vector<Transform*> coins;
  std::vector<PickupCounter*> counters;
  float spin = 0;

  BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size, bool trigger) {
    GameObject* go = rt.world().CreateObject(name);
    go->transform()->setPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }

  explicit RaceWorld(bool coinsInDecks) {
    const int ground = Layers::NameToLayer("Ground");
    for (int i = 0; i < 20; ++i) {
      const float z = 5 + 10 * float(i);
      Box("Deck", {0, -0.25f, z}, {6, 0.5f, 10}, false)->gameObject()->setLayer(ground < 0 ? 0 : ground);
      Box("Rail", {-3.15f, 0.5f, z}, {0.3f, 1, 10}, false);
      Box("Rail", {3.15f, 0.5f, z}, {0.3f, 1, 10}, false);
      counters.push_back(
          Box("Checkpoint", {0, 1.5f, z}, {6, 3, 0.5f}, true)->gameObject()->AddComponent<PickupCounter>());
      Box("DropZone", {-6, -2, z}, {5, 2, 10}, true);
      Box("DropZone", {6, -2, z}, {5, 2, 10}, true);
    }
    for (int i = 0; i < 30; ++i) {
      GameObject* coin = rt.world().CreateObject("Coin");
      coin->transform()->setPosition({float(i % 3 - 1) * 1.5f, coinsInDecks ? 0.3f : 0.9f, 8 + 6 * float(i)});
      coin->AddComponent<SphereCollider>()->isTrigger = true;
      counters.push_back(coin->AddComponent<PickupCounter>());
      coins.push_back(coin->transform());
    }
    for (int i = 0; i < 5; ++i) {
      GameObject* racer = rt.world().CreateObject("Racer");
      racer->transform()->setPosition({-2.0f + float(i), 1.0f, 2 + 3 * float(i)});
      auto* capsule = racer->AddComponent<CapsuleCollider>();
      capsule->radius = 0.4f;
      capsule->height = 1.6f;
      auto* body = racer->AddComponent<Rigidbody>();
      body->mass = 60;
      body->constraints = RigidbodyConstraints::FreezeRotation();
      racer->AddComponent<PickupCounter>();
      racers.push_back(body);
    }
  }

  // What the game does around one step: drive the racers, spin the coins.
  void Drive() {
    spin += 180 * kStep;
    for (Transform* coin : coins) coin->setEulerAngles({0, spin, 0});
    for (size_t i = 0; i < racers.size(); ++i) {
      Rigidbody* body = racers[i];
      Transform* t = body->transform();
      if (t->position().z > kTrackLength - 5 || t->position().y < -5)
        t->setPosition({-2.0f + float(i), 1.0f, 2});  // lap done (or fell): back to the start
      body->velocity = {0, body->velocity.y, 8 + float(i)};
    }
  }

  int CastRays() {
    int hits = 0;
    RaycastHit hit;
    for (Rigidbody* body : racers)  // ground probes
      hits += Physics::Raycast(body->transform()->position(), {0, -1, 0}, hit, 3.0f);
    for (int i = 0; i < 5; ++i)  // looking ahead along the track
      hits += Physics::Raycast({0, 5, 20 + 30 * float(i)}, {0, -1, 0.2f}, hit);
    return hits;
  }

  void Step() {
    Drive();
    physics->Step(kStep);
    physics->DeliverContacts();
  }
};

void BM_PhysicsStepRaceWorld(benchmark::State& state) {
  RaceWorld race(state.range(0) != 0);
  for (int i = 0; i < 1500; ++i) {  // warm up: every racer has done a lap
    race.Step();
    race.CastRays();
  }
  bench::AllocCounter allocations;
  int64_t steps = 0;
  int hits = 0;
  for (auto _ : state) {
    race.Step();
    hits += race.CastRays();
    ++steps;
  }
  const PhysicsWorld::Stats s = race.physics->stats();
  state.counters["allocs_per_step"] = double(allocations.count()) / double(steps);
  state.counters["ray_hits_per_step"] = double(hits) / double(steps);
  state.counters["colliders"] = s.colliders;
  state.counters["pair_tests"] = s.pairTestsLastStep;
  state.counters["trigger_pairs"] = s.touchingTriggerPairs;
}
BENCHMARK(BM_PhysicsStepRaceWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The ten rays alone, on the same world, to split the step's cost from the queries'.
void BM_PhysicsRaycastsRaceWorld(benchmark::State& state) {
  RaceWorld race(false);
  for (int i = 0; i < 200; ++i) race.Step();
  bench::AllocCounter allocations;
  int64_t rounds = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(race.CastRays());
    ++rounds;
  }
  state.counters["allocs_per_10_rays"] = double(allocations.count()) / double(rounds);
}
BENCHMARK(BM_PhysicsRaycastsRaceWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
