#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/autoplay/AutoPilot.h"

#include "tests/engine/core/TraceFile.h"

namespace kelvora::test {
namespace {

// The whole game headless from the shipped Loading scene, the pilot playing level 0 as a person
// would; `sound` is the stored "SOUND" the player left. Returns the clips that started;
// `boosters` counts the booster questions the pilot answered (a press, heard as a click).
std::multiset<std::string> PlayALevel(int sound, engine::test::TraceFile& trace, size_t* boosters = nullptr) {
  engine::Runtime rt({.headless = true, .seed = 2});
  services::ServiceHub::Install(rt, std::move(services::MakeFakeServices(rt.mainThread()).set));
  rt.settings().SetInt("SOUND", sound);
  bool ended = false;
  AutoPilot::Install(rt, {.levels = 1, .maxRaceSeconds = 300}, [&](const LevelResult&) { ended = true; });
  rt.world().LoadScene(0);
  for (int frame = 0; frame < 60 * 360 && !ended && !rt.quitRequested(); ++frame) rt.Frame();
  EXPECT_TRUE(ended);
  std::multiset<std::string> clips;
  for (const auto& r : trace.Records("sound")) clips.insert(r["clip"].get<std::string>());
  if (boosters) {
    *boosters = 0;
    for (const auto& r : trace.Records("ad"))
      if (r["format"] == "rewarded" && r["action"] == "show") ++*boosters;
  }
  return clips;
}

TEST(SoundInRace, ALevelIsHeardAndSoundOffSilencesIt) {
  engine::Log::SetEcho(false);
  {
    engine::test::TraceFile trace;
    size_t boosters = 0;
    const auto clips = PlayALevel(1, trace, &boosters);
    EXPECT_EQ(clips.count("music_loop"), 1u);
    EXPECT_EQ(clips.count("click"), 1u + boosters);  // the start button and each booster's yes
    EXPECT_EQ(clips.count("footsteps"), 1u);
    EXPECT_GE(clips.count("hyu"), 3u);  // snow paid into the crossings
    EXPECT_GE(clips.count("hit"), 1u);  // racers knocked down on the way
    EXPECT_EQ(clips.count("win"), 1u);  // the kick's result
  }
  {
    engine::test::TraceFile trace;
    const auto clips = PlayALevel(0, trace);
    EXPECT_TRUE(clips.empty()) << *clips.begin();
  }
  engine::Log::SetEcho(true);
}

}  // namespace
}  // namespace kelvora::test
