/*
 * Checks AudioSource and AudioSystem together: sources ask for clips by name, the system puts them
 * on numbered channels, and the tests look up channels by the source's id to read their volume and
 * pause state. The AudioTest fixture opens SDL's dummy device, so playback really runs without
 * hardware. The AudioWithoutDevice tests run with no device open and check that sources keep their
 * own state and that starts are still traced. Faults are checked through the captured log, where
 * each one may appear only once.
 */
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "tests/engine/core/TraceFile.h"

namespace engine::test {
namespace {

// A headless engine on the real assets with the dummy sound device open, as window runs have a
// real one: clips decode and the mixer really plays.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The variable must be set before OpenDevice, because SDL reads it when it opens audio.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio = rt.module<AudioSystem>();
    ASSERT_TRUE(audio);
    // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to use a null
    // source.
    ASSERT_TRUE(audio->OpenDevice());
    source = rt.world().CreateObject("Speaker")->AddComponent<AudioSource>();
  }

  Runtime rt{{.headless = true}};
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, EveryShippedClipDecodesAndTheyStaySmall) {
  namespace fs = std::filesystem;
  uintmax_t bytes = 0;
  int clips = 0;
  for (const auto& entry : fs::directory_iterator(rt.assetsDir() + "/sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    ++clips;
    bytes += entry.file_size();
    // Clips are asked for by file name without folder or extension: "music_loop.ogg" is
    // "music_loop".
    const AudioClip* clip = audio->Clip(entry.path().stem().string());
    ASSERT_TRUE(clip) << entry.path();
    EXPECT_TRUE(clip->chunk()) << entry.path();
    EXPECT_GT(clip->length(), 0.02f) << entry.path();
  }
  EXPECT_GE(clips, 6);
  // Keeps all the clips together under 1,536,000 bytes on disk.
  EXPECT_LT(bytes, 1500u * 1024u);
  // The music loops for a while and the effects are short.
  EXPECT_GT(audio->Clip("music_loop")->length(), 10.0f);
  EXPECT_LT(audio->Clip("hyu")->length(), 0.3f);
}

// A channel's volume is the source volume times the scale given to PlayOneShot. Raising the source
// from 0.5 to 1.0 while both play must bring them to 1.0 and 0.5, so the change reaches sounds
// that have already started and keeps their own scales.
TEST_F(AudioTest, OverlappingOneShotsMixAndTheSourceVolumeAppliesToAll) {
  source->setVolume(0.5f);
  source->PlayOneShot("win");
  source->PlayOneShot("win", 0.5f);
  EXPECT_EQ(audio->ChannelsPlaying(source->id()), 2);

  source->setVolume(1.0f);
  std::vector<float> volumes;
  // Channels are read in rising order, so the checks below rely on the first shot having the lower
  // channel number.
  for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
    if (audio->Playing(ch, source->id())) volumes.push_back(audio->Volume(ch));
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NEAR(volumes[0], 1.0f, 0.01f);
  EXPECT_NEAR(volumes[1], 0.5f, 0.01f);

  source->setMute(true);
  for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
    if (audio->Playing(ch, source->id())) {
      EXPECT_EQ(audio->Volume(ch), 0.0f);
    }
  source->Stop();
  EXPECT_EQ(audio->ChannelsPlaying(source->id()), 0);
}

// What Play does depends on the state: on a sounding source it starts over, on a paused one it
// resumes. In both cases the source keeps to one channel. A paused source still reports isPlaying,
// so code that wants to know whether it can be heard must ask isPaused too.
TEST_F(AudioTest, PlayRestartsPauseHoldsAndUnpauseResumes) {
  source->setClip("music_loop");
  source->setLoop(true);
  source->Play();
  source->Play();  // a second Play replaces the first, it does not add a channel
  EXPECT_EQ(audio->ChannelsPlaying(source->id()), 1);
  source->Pause();
  EXPECT_TRUE(source->isPaused());
  EXPECT_TRUE(source->isPlaying());
  source->Play();  // a paused source resumes
  EXPECT_FALSE(source->isPaused());
  EXPECT_EQ(audio->ChannelsPlaying(source->id()), 1);
  // A destroyed source leaves nothing sounding.
  const ObjectId id = source->id();
  rt.world().Destroy(source->gameObject());
  rt.Frame();
  EXPECT_EQ(audio->ChannelsPlaying(id), 0);
}

// Away from the game, nothing sounds: the music and a loop pause with it and come back on the
// return, while a sound its source had paused before stays paused.
TEST_F(AudioTest, TheApplicationPauseSilencesEverythingUntilTheResume) {
  source->setClip("music_loop");
  source->setLoop(true);
  source->Play();
  AudioSource* footsteps = rt.world().CreateObject("Feet")->AddComponent<AudioSource>();
  footsteps->setClip("footsteps");
  footsteps->setLoop(true);
  footsteps->Play();
  AudioSource* held = rt.world().CreateObject("Held")->AddComponent<AudioSource>();
  held->setClip("music_loop");
  held->setLoop(true);
  held->Play();
  held->Pause();
  // Gives the lowest channel the source holds, or -1 for none. A paused channel must count as
  // playing here, or the held source would not be found. The ASSERT below keeps -1 from being used
  // as a channel number.
  auto channelOf = [&](AudioSource* s) {
    for (int ch = 0; ch < AudioSystem::kChannels; ++ch)
      if (audio->Playing(ch, s->id())) return ch;
    return -1;
  };
  const int music = channelOf(source), feet = channelOf(footsteps), paused = channelOf(held);
  ASSERT_TRUE(music >= 0 && feet >= 0 && paused >= 0);

  rt.SendApplicationPause(true);
  EXPECT_TRUE(audio->Paused(music, source->id()));
  EXPECT_TRUE(audio->Paused(feet, footsteps->id()));
  rt.SendApplicationPause(false);
  EXPECT_FALSE(audio->Paused(music, source->id()));
  EXPECT_FALSE(audio->Paused(feet, footsteps->id()));
  EXPECT_TRUE(audio->Paused(paused, held->id())) << "it was paused before the game went away";
}

TEST_F(AudioTest, StartingAClipIsTracedWithItsChannel) {
  // The trace must exist before the first Play, since it is what the starts are read back from.
  TraceFile trace;
  source->channel = AudioChannel::Music;
  source->setClip("music_loop");
  source->Play();
  // The channel kind is read when a sound starts, so one source can leave records of two kinds.
  // The third call names a clip that does not exist and leaves no record, hence two records from
  // three calls.
  source->channel = AudioChannel::OneShot;
  source->PlayOneShot("hit");
  source->PlayOneShot("no_such_clip");
  const auto records = trace.Records("sound");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["clip"], "music_loop");
  EXPECT_EQ(records[0]["channel"], "music");
  EXPECT_EQ(records[1]["clip"], "hit");
  EXPECT_EQ(records[1]["channel"], "one_shot");
}

TEST_F(AudioTest, AMissingClipIsReportedOnceByItsFileAndPlaysNothing) {
  Log::Capture log;
  source->PlayOneShot("no_such_clip");
  source->PlayOneShot("no_such_clip");
  EXPECT_EQ(audio->ChannelsPlaying(source->id()), 0);
  const std::string text = log.text();
  const std::string path = rt.assetsDir() + "/sounds/no_such_clip.ogg";
  // This must hold first: if the path were absent, both searches below would return npos and
  // compare equal.
  ASSERT_NE(text.find(path), std::string::npos) << text;
  EXPECT_EQ(text.find(path), text.rfind(path)) << "reported twice: " << text;
}

// Without any device (headless, or none on the machine) every call works, silently, and what
// would have played is still traced.
TEST(AudioWithoutDevice, CallsAreSilentAndStillTraced) {
  Runtime rt({.headless = true});
  AudioSystem* audio = rt.module<AudioSystem>();
  ASSERT_TRUE(audio);
  // OpenDevice has not been called on this Runtime, so there is no device to play on.
  EXPECT_FALSE(audio->deviceOpen());
  TraceFile trace;
  auto* source = rt.world().CreateObject("Speaker")->AddComponent<AudioSource>();
  source->channel = AudioChannel::Loop;
  source->setClip("footsteps");
  source->setLoop(true);
  source->Play();
  // With no channel to ask, this answer has to come from the source's own state, which Play sets
  // and Stop clears.
  EXPECT_TRUE(source->isPlaying());
  source->PlayOneShot("hit");
  source->Pause();
  source->UnPause();
  source->setVolume(0.2f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  rt.RunFrames(3);
  const auto records = trace.Records("sound");
  // Only the two starts are traced; pausing, resuming, changing the volume and stopping add no
  // record.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["channel"], "loop");
  EXPECT_EQ(records[1]["clip"], "hit");
}

TEST(AudioWithoutDevice, ADeviceThatCannotOpenIsOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::Capture log;
  {
    // The Runtime lives in an inner scope, so it has shut down before the log is read and anything
    // it logs on the way out counts as well.
    Runtime rt({.headless = true});
    AudioSystem* audio = rt.module<AudioSystem>();
    EXPECT_FALSE(audio->OpenDevice());
    // A second failed attempt, and the one-shot after it, must not repeat the warning.
    EXPECT_FALSE(audio->OpenDevice());
    auto* source = rt.world().CreateObject("Speaker")->AddComponent<AudioSource>();
    source->PlayOneShot("hit");
  }
  // The environment belongs to the whole process, so the working driver is put back for tests that
  // run later.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string text = log.text();
  const std::string warning = "no sound device";
  ASSERT_NE(text.find(warning), std::string::npos) << text;
  EXPECT_EQ(text.find(warning), text.rfind(warning)) << text;
}

}  // namespace
}  // namespace engine::test
