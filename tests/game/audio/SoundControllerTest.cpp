/*
 * Runs the sound switchboard in a headless engine and checks its switches, its effects and its
 * music. Each test boots the Loading scene and, in most cases, runs one frame before it acts,
 * because the stored settings are read on that frame and not at creation. Results are read from
 * the controller's fields, from the settings store and from the sound and haptic records of a
 * trace opened just before the calls of interest. Booting again on the same data folder stands for
 * a later start of the game.
 */
#include <gtest/gtest.h>
#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "game/audio/SoundController.h"
#include "game/audio/VibrationsManager.h"

#include "tests/engine/core/TraceFile.h"
#include "tests/engine/store/TempFolder.h"

namespace kelvora::test {
namespace {

// The sound switchboard as the Loading scene places it (assets/templates/SoundController.json),
// in a headless engine on a data folder that later runs can open again.
class SoundSwitchboard : public ::testing::Test {
 protected:
  // Ends the old engine before building the next, since assigning over it would have both alive on
  // one data folder for a moment. The extra objects land inside the JSON array right after the
  // controller, so a non-empty text has to begin with a comma.
  void Boot(const std::string& extraObjects = "") {
    rt.reset();
    rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{.headless = true, .dataDir = data.root()});
    ASSERT_TRUE(rt->world().LoadSceneFromJson("Loading", R"({"name": "Loading", "objects": [
      {"template": "SoundController", "name": "SoundController"})" +
                                                             extraObjects + "]}"));
  }
  // Looks the controller up on each call, so after another Boot it gives the new one. It must not
  // be called before the first Boot.
  SoundController& sound() { return *SoundController::ins; }
  size_t Sounds(engine::test::TraceFile& trace, const std::string& clip) {
    size_t n = 0;
    for (const auto& r : trace.Records("sound")) n += r["clip"] == clip ? 1 : 0;
    return n;
  }

  // Declared before the engine and so destroyed after it: the folder outlives the engine that
  // works in it.
  engine::test::TempFolder data;
  std::unique_ptr<engine::Runtime> rt;
};

// The member pointers let one test body serve the three switches: the stored key, the method that
// flips it and the field that shows it.
struct SwitchCase {
  const char* key;
  void (SoundController::*change)();
  bool SoundController::*field;
};

class SettingSwitch : public SoundSwitchboard, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingSwitch, FlipsStoresAndIsReadOnTheNextStart) {
  const SwitchCase& c = GetParam();
  Boot();
  rt->Frame();
  EXPECT_TRUE(sound().*c.field);
  (sound().*c.change)();
  EXPECT_FALSE(sound().*c.field);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(rt->settings().GetInt(c.key, -1), 0);

  Boot();
  EXPECT_TRUE(sound().*c.field) << "read on the first frame, not at creation";
  rt->Frame();
  EXPECT_FALSE(sound().*c.field);
  (sound().*c.change)();
  EXPECT_TRUE(sound().*c.field);
  EXPECT_EQ(rt->settings().GetInt(c.key, -1), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingSwitch,
    ::testing::Values(SwitchCase{"SOUND", &SoundController::ChangeSound, &SoundController::OnSound},
                      SwitchCase{"MUSIC", &SoundController::ChangeMusic, &SoundController::OnMusic},
                      SwitchCase{"VIBRATION", &SoundController::ChangeVibration, &SoundController::OnVibration}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(SoundSwitchboard, AStoredValueOtherThanOneIsOff) {
  {
    // The inner scope ends this engine before Boot opens the same folder. MUSIC is left unwritten
    // on purpose, to show that a missing value counts as on while 2 and -1 count as off.
    engine::Runtime first({.headless = true, .dataDir = data.root()});
    first.settings().SetInt("SOUND", 2);
    first.settings().SetInt("VIBRATION", -1);
  }
  Boot();
  rt->Frame();
  EXPECT_FALSE(sound().OnSound);
  EXPECT_TRUE(sound().OnMusic);
  EXPECT_FALSE(sound().OnVibration);
}

// The calls come at about 0, 0.1 and 0.2 s, all inside one wait, so only the first gives a sound
// and a haptic.
TEST_F(SoundSwitchboard, PayingSnowSoundsAndVibratesAtMostEveryThirdOfASecond) {
  Boot();
  rt->Frame();
  engine::test::TraceFile trace;
  sound().Sound_MoveBridge();
  rt->RunFor(0.1);
  sound().Sound_MoveBridge();
  rt->RunFor(0.1);
  sound().Sound_MoveBridge();
  EXPECT_EQ(Sounds(trace, "hyu"), 1u);
  EXPECT_EQ(trace.Records("haptic").size(), 1u);
}

TEST_F(SoundSwitchboard, PayingSnowAgainAfterTheWaitSoundsAgain) {
  Boot();
  rt->Frame();
  engine::test::TraceFile trace;
  sound().Sound_MoveBridge();
  // Just over a third of a second, so the second call falls outside the wait begun by the first.
  rt->RunFor(0.35);
  sound().Sound_MoveBridge();
  EXPECT_EQ(Sounds(trace, "hyu"), 2u);
}

TEST_F(SoundSwitchboard, SwitchesOffSilenceEffectsAndVibration) {
  Boot();
  rt->Frame();
  sound().ChangeSound();
  sound().ChangeVibration();
  // Opened only after both switches are off, so the records hold nothing but what the calls below
  // cause.
  engine::test::TraceFile trace;
  sound().Sound_Hit();
  sound().Sound_MoveBridge();
  SoundController::PlaySoundOneShot(sound().win);
  // With sound off the loop call still hands back its audio source, so a caller gets a usable
  // pointer. Only a missing clip gives null.
  EXPECT_EQ(SoundController::PlaySoundLoop(sound().hit), sound().SoundLoop.get());
  VibrationsManager::instance->TriggerLightImpact();
  EXPECT_TRUE(trace.Records("sound").empty());
  EXPECT_TRUE(trace.Records("haptic").empty());
}

// A volume sets a switch: on unless it is 0. Music at 0 goes quiet at once, but a volume above
// 0 does not bring it back by itself.
TEST_F(SoundSwitchboard, VolumesSetTheSwitches) {
  Boot();
  rt->Frame();
  sound().ReloadSound(0);
  EXPECT_FALSE(sound().OnSound);
  EXPECT_EQ(rt->settings().GetInt("SOUND", -1), 0);
  sound().ReloadSound(0.4f);
  EXPECT_TRUE(sound().OnSound);
  EXPECT_EQ(rt->settings().GetInt("SOUND", -1), 1);

  sound().ReloadMusic(0);
  EXPECT_FALSE(sound().OnMusic);
  EXPECT_EQ(rt->settings().GetInt("MUSIC", -1), 0);
  EXPECT_TRUE(sound().BackgroundSound->isPaused());
  sound().ReloadMusic(0.7f);
  EXPECT_TRUE(sound().OnMusic);
  EXPECT_EQ(rt->settings().GetInt("MUSIC", -1), 1);
  EXPECT_TRUE(sound().BackgroundSound->isPaused());
}

TEST_F(SoundSwitchboard, AnEffectWithoutAClipIsIgnored) {
  Boot();
  rt->Frame();
  engine::test::TraceFile trace;
  SoundController::PlaySoundOneShot(SoundInfor{});
  EXPECT_EQ(SoundController::PlaySoundLoop(SoundInfor{}), nullptr);
  EXPECT_TRUE(trace.Records("sound").empty());
}

TEST_F(SoundSwitchboard, ASecondControllerRemovesItselfAndTheFirstPlaysOn) {
  Boot();
  rt->Frame();
  SoundController* first = SoundController::ins.get();
  VibrationsManager* firstVibrations = VibrationsManager::instance.get();
  // Opened once the first controller's music has started, so a music_loop record in it could only
  // come from the second scene.
  engine::test::TraceFile music;
  ASSERT_TRUE(rt->world().LoadSceneFromJson("Loading", R"({"name": "Loading", "objects": [
    {"template": "SoundController", "name": "SoundController"}]})"));
  // The surplus controller is expected to be gone after this one frame.
  rt->Frame();
  std::vector<SoundController*> live;
  rt->world().FindObjectsOfType(live);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], first);
  EXPECT_EQ(SoundController::ins.get(), first);
  EXPECT_EQ(VibrationsManager::instance.get(), firstVibrations);
  engine::test::TraceFile trace;
  first->Sound_Hit();
  rt->RunFrames(2);
  EXPECT_EQ(Sounds(trace, "hit"), 1u);
  EXPECT_EQ(Sounds(music, "music_loop"), 0u) << "the second scene restarted the music";
}

TEST_F(SoundSwitchboard, MusicFollowsTheSoundAndMusicSwitches) {
  Boot();
  // Opened before the first frame, because that is the frame on which the music starts.
  engine::test::TraceFile trace;
  rt->Frame();
  EXPECT_EQ(Sounds(trace, "music_loop"), 1u);
  EXPECT_TRUE(sound().BackgroundSound->isPlaying());
  sound().ChangeMusic();
  // The pause is checked a frame after the switch, whereas ReloadMusic at 0 is expected to pause
  // within the call.
  rt->Frame();
  EXPECT_TRUE(sound().BackgroundSound->isPaused());
}

}  // namespace
}  // namespace kelvora::test
