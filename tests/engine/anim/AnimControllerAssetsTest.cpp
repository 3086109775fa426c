/*
 * Plays the controllers in the game's assets folder on a bare object and checks that the
 * parameters, triggers and state names used here lead to the expected states, clips and events.
 * The fixture puts an Animator and an event recorder on the same object, so events raised while
 * frames run collect in a list that Count tallies. A test picks a controller with Use, sets
 * parameters or triggers, and then runs frames, since transitions are taken during a frame. The
 * first and last tests skip the fixture: one parses each JSON file directly, the other loads
 * controllers from a temporary assets folder.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/AnimatorManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/HostileFile.h"

namespace engine::test {
namespace {

class AnimAssetEvents : public Component {
 public:
  std::vector<std::string> events;
  bool OnAnimationEvent(const std::string& name) override {
    events.push_back(name);
    return true;
  }
};
ENGINE_COMPONENT(AnimAssetEvents);

// The controllers authored for the game, played on a bare model.
class AnimControllerAsset : public ::testing::Test {
 protected:
  // Declaration order matters from here down: the world comes from rt, the object from the world,
  // and both components from the object.
  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  GameObject* model = rt.world().CreateObject("Model");
  AnimAssetEvents* events = model->AddComponent<AnimAssetEvents>();
  Animator* anim = model->AddComponent<Animator>();

  void Use(const std::string& controller) {
    anim->SetController(controller);
    // A failed ASSERT ends only this helper, so the test that called it still runs on.
    ASSERT_TRUE(anim->hasController()) << controller;
  }
  int Count(const std::string& name) const {
    return int(std::count(events->events.begin(), events->events.end(), name));
  }
};

TEST(AnimControllerAssets, EveryControllerFileLoads) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(DefaultAssetsDir() + "/anim")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    EXPECT_NE(AnimatorController::Parse(text.str(), entry.path().string(), error), nullptr) << error;
    ++files;
  }
  // Without a lower bound, an empty folder would pass with nothing parsed.
  EXPECT_GE(files, 3);
}

TEST_F(AnimControllerAsset, RacerHasAStateForEveryStageValueItIsGiven) {
  Use("Racer");
  EXPECT_TRUE(anim->HasState("Idle"));
  // The values the racer, the crossings and the end screen push into "stage".
  const struct {
    int stage;
    const char* state;
  } cases[] = {{1, "Run"},     {2, "RunFast"}, {3, "RunFastest"}, {5, "Die"},      {6, "Kick"},
               {7, "IceMove"}, {8, "Slide"},   {9, "Jump"},       {11, "Victory"}, {12, "BoosterSlide"},
               {0, "Idle"},    {-1, "Idle"}};  // -1 (the "None" event) leaves the current clip on
  // The rows run in order on one animator, each starting in the state the row before left. That is
  // why -1 comes straight after 0: it expects Idle because Idle is already playing.
  for (const auto& c : cases) {
    anim->SetInteger("stage", c.stage);
    rt.Frame();
    EXPECT_EQ(anim->currentStateName(), c.state) << "stage " << c.stage;
    EXPECT_FALSE(anim->pose().name.empty()) << c.state;
  }
  // An unknown or mistyped parameter is logged, so an empty capture shows that the controller
  // declares both "slide_stage" and "stage" with the types used here.
  Log::Capture capture;
  anim->SetFloat("slide_stage", 0.5f);
  anim->SetInteger("stage", 12);
  rt.Frame();
  EXPECT_EQ(anim->pose().variant, 0.5f);
  EXPECT_TRUE(capture.text().empty()) << capture.text();
}

TEST_F(AnimControllerAsset, RacerIdleStateIsPlayedByNameAndRunsTheIdleClip) {
  Use("Racer");
  anim->SetInteger("stage", 3);
  rt.Frame();
  ASSERT_TRUE(anim->Play("Idle"));
  // Stage goes back to 0 before the next frame, so the 60 frames run with a value that agrees with
  // the state entered by name.
  anim->SetInteger("stage", 0);
  rt.RunFrames(60);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(anim->pose().name, "idle");
}

TEST_F(AnimControllerAsset, KickRaisesEventKickOnceWhileTheFootSwings) {
  Use("Racer");
  anim->SetInteger("stage", 6);
  rt.Frame();
  const float length = anim->clipLength("Kick");
  ASSERT_GT(length, 0);
  float kickedAt = -1;
  // Stops at the first frame on which the event has arrived, or after 300. If it never arrives,
  // kickedAt stays -1 and the lower bound below fails.
  for (int f = 0; f < 300 && kickedAt < 0; ++f) {
    rt.Frame();
    if (Count("Event_Kick") > 0) kickedAt = anim->normalizedTime();
  }
  EXPECT_GT(kickedAt, 0.1f);  // the foot meets the ball part-way through the kick
  EXPECT_LT(kickedAt, 0.9f);
  rt.RunFrames(300);
  EXPECT_EQ(Count("Event_Kick"), 1);
  EXPECT_EQ(anim->currentStateName(), "Kick");  // the kick holds its last pose
}

TEST_F(AnimControllerAsset, AnimalIdleRaisesIdleEndOncePerLoopAndTriggersSwitchClips) {
  Use("Animal");
  anim->SetTrigger("Idle A");
  const float idle = anim->clipLength("Idle A");
  ASSERT_GT(idle, 0);
  // Ten and a half loops put the last frame far from any loop end, so rounding to whole frames
  // cannot add or drop an event. A 2 s clip would run 1260 frames and pass its end 10 times.
  rt.RunFrames(int(std::lround(idle * 10.5f * 60)));
  EXPECT_EQ(Count("Evt_IdleEnd"), 10);

  const struct {
    const char* trigger;
    const char* state;
  } cases[] = {{"Walk", "Walk"}, {"Run", "Run"}, {"Hit", "Hit"}, {"Idle A", "Idle A"}, {"Fly", "Fly"}};
  for (const auto& c : cases) {
    anim->SetTrigger(c.trigger);
    rt.Frame();
    EXPECT_EQ(anim->currentStateName(), c.state) << c.trigger;
    EXPECT_FALSE(anim->GetTrigger(c.trigger));
  }
  // Fly is the last row above, so its clip is the one playing. Two frames beyond its length carry
  // it past the end event. The idle count stays at 10 because the table left "Idle A" again after
  // a single frame.
  rt.RunFrames(int(std::lround(anim->clipLength("Fly") * 60)) + 2);
  EXPECT_EQ(Count("Evt_DiedEnd"), 1);
  EXPECT_EQ(Count("Evt_IdleEnd"), 10);
}

TEST_F(AnimControllerAsset, SkinPreviewStandsForStageOne) {
  Use("SkinPreview");
  anim->SetInteger("stage", 1);
  rt.RunFrames(5);
  EXPECT_EQ(anim->currentStateName(), "Showcase");
  EXPECT_FALSE(anim->pose().name.empty());
}

// A controller file replaced by a FIFO, a link, a folder or a 512 MB sparse file: refused at
// once, named, and the model plays without a controller.
TEST(AnimControllerFiles, HostileFilesAreRefusedAndNamed) {
  for (const ::test::HostileKind& h : ::test::HostileKinds()) {
    SCOPED_TRACE(h.name);
    TempFolder assets;
    std::filesystem::create_directory(assets.path("anim"));
    const std::string path = assets.path("anim/Racer.json");
    ::test::PlantHostile(h.kind, path);
    Runtime rt({.headless = true, .seed = 1, .assetsDir = assets.root()});
    Log::Capture log;
    // Declared outside the lambda so that the result can be checked after the timed call. Opening
    // a FIFO that has no writer normally blocks, which is why the load runs under
    // ReturnsWithoutWaiting.
    std::shared_ptr<const AnimatorController> controller;
    EXPECT_TRUE(::test::ReturnsWithoutWaiting(
        path, [&] { controller = rt.module<AnimatorManager>()->Load("Racer", "the test's model"); }));
    EXPECT_EQ(controller, nullptr);
    EXPECT_TRUE(log.contains(path)) << log.text();
    EXPECT_TRUE(log.contains(h.message)) << log.text();
  }
}

}  // namespace
}  // namespace engine::test
