#pragma once
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/autoplay/AutoPilot.h"
#include "game/autoplay/TraceSnapshot.h"
#include "game/foundation/StoredKeys.h"
#include "game/level/GameManager.h"

namespace kelvora::test {

// The whole game headless, from the loading scene on, with the autoplay pilot holding the stick:
// what `kelvora --headless --autoplay --levels 1` runs. Services are the fakes (online, ads
// filling), so nothing leaves the machine.
struct AutoplayRun {
  std::unique_ptr<engine::Runtime> rt;
  AutoPilot* pilot = nullptr;
  std::optional<LevelResult> result;
  std::vector<LevelResult> results;

  // Plays one level at stored level index `level` with engine seed `seed`; false when the pilot
  // gave up or `maxSeconds` of game time passed without a result.
  // With `tracePath`, the run's trace is written there (KELVORA_TRACE names one for a look by hand).
  bool Play(int level, uint64_t seed, double maxSeconds = 400, int levels = 1, const std::string& tracePath = "") {
    rt = std::make_unique<engine::Runtime>(
        engine::RuntimeConfig{.headless = true, .seed = seed, .assetsDir = engine::DefaultAssetsDir()});
    auto fakes = services::MakeFakeServices(rt->mainThread());
    services::ServiceHub::Install(*rt, std::move(fakes.set));
    rt->settings().SetInt(StoredKeys::LEVEL.name, level);
    pilot = &AutoPilot::Install(*rt, {.levels = levels, .maxRaceSeconds = maxSeconds}, [this](const LevelResult& r) {
      result = r;
      results.push_back(r);
    });
    const char* env = std::getenv("KELVORA_TRACE");
    const std::string trace = !tracePath.empty() ? tracePath : env ? env : "";
    if (!trace.empty()) {
      engine::Trace::Open(trace);
      TraceSnapshot::Install(*rt, 30);
    }
    rt->world().LoadScene(0);
    // Loading takes about 10 s; a race at most a few minutes.
    for (int frame = 0; frame < int((maxSeconds + 60) * 60) * levels && !rt->quitRequested(); ++frame) rt->Frame();
    if (!trace.empty()) engine::Trace::Close();
    return result.has_value() && !pilot->failed();
  }
};

}  // namespace kelvora::test
