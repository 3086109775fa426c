#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include "bench/AllocCounter.h"

namespace {
using namespace engine;

constexpr float kFrame = 1.0f / 60;

// 1,000 tweened objects: every other one walks a bot-like route (five points, Catmull-Rom, speed
// based, facing along the path with pitch and roll locked), the rest bob with a move tween.
// With `restart`, every tween is short and starts the next one from its completion callback, the
// way the game chains legs, so records are recycled all the time.
class TweenScene {
 public:
  TweenScene(int count, bool restart) : _restart(restart) {
    for (int i = 0; i < count; ++i) _targets.push_back(_rt.world().CreateObject("T" + std::to_string(i))->transform());
    for (int i = 0; i < count; ++i) Start(i);
  }
  TweenManager& manager() { return *_rt.module<TweenManager>(); }
  int64_t starts() const { return _starts; }

 private:
  void Start(int i) {
    ++_starts;
    Transform* t = _targets[size_t(i)];
    const glm::vec3 base(float(i % 32) * 3, 0, float(i / 32) * 3);
    Tween tween;
    if (i % 2 == 0) {
      const std::array<glm::vec3, 5> route{base + glm::vec3(0, 0, 1), base + glm::vec3(2, 0, 3),
                                           base + glm::vec3(-1, 0.5f, 5), base + glm::vec3(1, 0, 8),
                                           base + glm::vec3(0, 0, 10)};
      tween = Tween::Path(t, route, _restart ? 20.0f : 4.0f, PathType::CatmullRom)
                  .SetSpeedBased()
                  .SetOrientToPath(0)
                  .SetLockRotation(Axis::X | Axis::Z)
                  .SetEase(Ease::Linear);
    } else {
      tween = Tween::Move(t, base + glm::vec3(0, 1, 0), _restart ? 0.25f : 1.5f).SetEase(Ease::InOutSine);
    }
    if (_restart) {
      t->setPosition(base);
      tween.OnComplete([this, i] { Start(i); });  // a pointer and an int: no heap for the callback
    } else {
      tween.SetLoops(-1, LoopType::Yoyo);
    }
  }

  Runtime _rt{{.headless = true, .seed = 7, .assetsDir = DefaultAssetsDir()}};
  std::vector<Transform*> _targets;
  bool _restart;
  int64_t _starts = 0;
};

void RunFrames(benchmark::State& state, bool restart) {
  TweenScene scene(1000, restart);
  TweenManager& m = scene.manager();
  for (int i = 0; i < 600; ++i) m.Advance(kFrame, kFrame);  // the pool and path storage reach their peak
  // Counted around the frames alone, so the benchmark loop's own bookkeeping is left out.
  uint64_t allocations = 0;
  int64_t frames = 0;
  const int64_t startsBefore = scene.starts();
  for (auto _ : state) {
    const uint64_t before = bench::allocationCount();
    m.Advance(kFrame, kFrame);
    allocations += bench::allocationCount() - before;
    ++frames;
  }
  state.counters["tweens"] = double(m.activeCount());
  state.counters["pool"] = double(m.poolSize());
  state.counters["allocs_per_frame"] = double(allocations) / double(frames);
  state.counters["starts_per_frame"] = double(scene.starts() - startsBefore) / double(frames);
}

// 1,000 running tweens (500 paths), one frame per iteration.
void BM_Tweens1000Running(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_Tweens1000Running)->Unit(benchmark::kMicrosecond);

// The same 1,000, each ending within a second and starting its successor from OnComplete.
void BM_Tweens1000Restarting(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_Tweens1000Restarting)->Unit(benchmark::kMicrosecond);

}  // namespace
