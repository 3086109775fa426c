// Cost of the engine's frame loop itself: 500 objects with two components each, every
// component updating and one routine per object waiting on timed and frame waits.
#include <benchmark/benchmark.h>

#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "bench/AllocCounter.h"

namespace {
using namespace engine;

struct Spinner : Component {
  float angle = 0;
  void Update() override {
    angle += 90.0f * Time::deltaTime();
    transform()->setLocalEulerAngles({0, angle, 0});
  }
};

struct Pulser : Component {
  int beats = 0;
  void Start() override { StartRoutine(Beat()); }
  void LateUpdate() override { beats += 1; }
  Routine Beat() {
    for (;;) {
      co_await WaitForSeconds{0.05f};
      co_await NextFrame{};
      ++beats;
    }
  }
};

void BM_FrameLoop500Objects(benchmark::State& state) {
  Runtime rt({.headless = true});
  for (int i = 0; i < 500; ++i) {
    GameObject* go = rt.world().CreateObject("Obj");
    go->transform()->setPosition({float(i % 25), 0, float(i / 25)});
    go->AddComponent<Spinner>();
    go->AddComponent<Pulser>();
  }
  rt.RunFrames(120);  // warm up: every routine has started and pooled its frame
  bench::AllocCounter allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    rt.Frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations.count()) / double(frames);
  state.counters["routines"] = double(rt.routines().ActiveCount());
}
BENCHMARK(BM_FrameLoop500Objects)->Unit(benchmark::kMicrosecond);
}  // namespace
