/*
 * Drives the Animator with a small controller written in this file, so that each rule of states,
 * transitions, events and parameters can be checked against known numbers. The fixture registers
 * that controller, then adds a recorder and an Animator to one object; tests change parameters or
 * call Play, run frames at 60 to the second, and read back the state, the pose and the recorded
 * events. The later tests build their own Runtime and cover controllers that are absent, malformed
 * or never named, where the log or the parse error must say what is wrong.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/detail/AnimatorManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

#include "tests/engine/store/TempFolder.h"

namespace engine::test {
namespace {

// Records the animation events its object receives, with the frame of each.
class AnimEventRecorder : public Component {
 public:
  // Each entry is the name, "@" and the frame number, such as "HitStart@31", so one comparison
  // checks the order and the timing together.
  std::vector<std::string> events;
  // Called after the event is stored, so the event that sets off a reaction is itself in the list.
  // Left empty, it does nothing.
  std::function<void(const std::string&)> onEvent;
  bool OnAnimationEvent(const std::string& name) override {
    events.push_back(name + "@" + std::to_string(Time::frameCount()));
    if (onEvent) onEvent(name);
    return true;
  }
};
ENGINE_COMPONENT(AnimEventRecorder);

// Idle loops for 1 s (event at its end); Hit plays 0.5 s once and exits to Idle; every kind of
// condition leads to a state of its own.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "count", "type": "int", "default": 0},
    {"name": "blend", "type": "float", "default": 0.5},
    {"name": "grounded", "type": "bool", "default": true},
    {"name": "Hit", "type": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "pose": {"name": "idle", "bob": 0.02},
     "events": [{"time": 1, "name": "Evt_IdleEnd"}]},
    {"name": "Hit", "length": 0.5, "events": [{"time": 0, "name": "HitStart"}, {"time": 0.26, "name": "HitMiddle"}]},
    {"name": "Run", "length": 0.5, "loop": true, "pose": {"name": "run", "swing": 30, "variant": "blend"}}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle"},
    {"name": "Hit", "clip": "Hit"},
    {"name": "Equals3", "clip": "Run"}, {"name": "NotEquals0", "clip": "Run"},
    {"name": "Greater10", "clip": "Run"}, {"name": "LessMinus2", "clip": "Run"},
    {"name": "BlendHigh", "clip": "Run"}, {"name": "BlendLow", "clip": "Run"},
    {"name": "Airborne", "clip": "Run"}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "*", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
    {"from": "Hit", "to": "Idle", "exitTime": 1},
    {"from": "Idle", "to": "Greater10", "conditions": [{"parameter": "count", "op": "greater", "value": 10}]},
    {"from": "Idle", "to": "LessMinus2", "conditions": [{"parameter": "count", "op": "less", "value": -2}]},
    {"from": "Idle", "to": "Equals3", "conditions": [{"parameter": "count", "op": "equals", "value": 3}]},
    {"from": "Idle", "to": "NotEquals0", "conditions": [{"parameter": "count", "op": "notEquals", "value": 0}]},
    {"from": "Idle", "to": "BlendHigh", "conditions": [{"parameter": "blend", "op": "greater", "value": 0.9}]},
    {"from": "Idle", "to": "BlendLow", "conditions": [{"parameter": "blend", "op": "less", "value": 0.1}]},
    {"from": "Idle", "to": "Airborne", "conditions": [{"parameter": "grounded", "op": "false"}]}
  ]
})";

// Each test begins in Idle with default parameters and no frame run yet, so the frame numbers in
// the expected events count from the start of the test.
class AnimatorFixture : public ::testing::Test {
 protected:
  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  GameObject* model = rt.world().CreateObject("Model");
  Animator* anim = nullptr;
  AnimEventRecorder* recorder = nullptr;

  void SetUp() override {
    // Registers the controller text under a name, so no file is needed. It must come before
    // SetController, which asks for that name.
    ASSERT_TRUE(rt.module<AnimatorManager>()->AddController("AnimTest", kController, "AnimTest.json"));
    recorder = model->AddComponent<AnimEventRecorder>();
    anim = model->AddComponent<Animator>();
    anim->SetController("AnimTest");
  }
  // Turns seconds into whole frames, 60 to the second: 5.5 s is 330 frames. Rounding rather than
  // truncating keeps a product just below a whole number from losing a frame.
  void Seconds(float s) { rt.RunFrames(int(std::lround(s * 60))); }
};

TEST_F(AnimatorFixture, StartsInTheDefaultStateWithDefaultParameters) {
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(anim->GetInteger("count"), 0);
  EXPECT_EQ(anim->GetFloat("blend"), 0.5f);
  EXPECT_TRUE(anim->GetBool("grounded"));
}

// In 330 frames the 1 s clip ends at frames 60, 120, 180, 240 and 300. Normalized time does not
// wrap at a loop end: it reaches 5.5, of which passes counts the 5 finished loops.
TEST_F(AnimatorFixture, LoopEndEventFiresOncePerLoop) {
  Seconds(5.5f);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"Evt_IdleEnd@60", "Evt_IdleEnd@120", "Evt_IdleEnd@180",
                                                        "Evt_IdleEnd@240", "Evt_IdleEnd@300"}));
  EXPECT_NEAR(anim->normalizedTime(), 5.5f, 1e-3f);
  EXPECT_EQ(anim->pose().passes, 5);
}

// The trigger is set after 30 frames, so frame 31 enters Hit and also raises its event at time 0.
// The entry frame already counts as one step of clip time, so the event at 0.26 s falls on the
// sixteenth step, 16/60 = 0.267 s, which is frame 46.
TEST_F(AnimatorFixture, TriggerTakesOneTransitionAndIsUsedUp) {
  Seconds(0.5f);
  anim->SetTrigger("Hit");
  rt.Frame();
  EXPECT_EQ(anim->currentStateName(), "Hit");
  EXPECT_FALSE(anim->GetTrigger("Hit"));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"HitStart@31"}));
  // Twelve more frames end at frame 43, short of the middle event, so a second entry here would
  // mean that Hit had been entered again.
  Seconds(0.2f);
  EXPECT_EQ(recorder->events.size(), 1u);  // the used trigger does not re-enter Hit
  Seconds(0.1f);
  EXPECT_EQ(recorder->events.back(), "HitMiddle@46");
}

// An exitTime of 1 means one full length of the clip, 0.5 s or 30 frames. After 24 frames Hit
// still plays; after 36 it has gone to Idle, with no condition needed.
TEST_F(AnimatorFixture, ExitTimeWaitsForTheEndOfTheClip) {
  anim->Play("Hit");
  Seconds(0.4f);
  EXPECT_EQ(anim->currentStateName(), "Hit");
  Seconds(0.2f);
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

// Several conditions can hold at once, and the transition listed first in the controller wins. A
// count of 3 satisfies both "equals 3" and "notEquals 0" and goes to Equals3, which is listed
// earlier. A count of 10 is not greater than 10, so it falls through to NotEquals0. Moving the
// transitions around in the JSON would change these results.
TEST_F(AnimatorFixture, EachConditionKindChoosesItsTransition) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* state;
  };
  const Case cases[] = {
      {"int equals", [](Animator& a) { a.SetInteger("count", 3); }, "Equals3"},
      {"int not equals", [](Animator& a) { a.SetInteger("count", 1); }, "NotEquals0"},
      {"int greater", [](Animator& a) { a.SetInteger("count", 11); }, "Greater10"},
      {"int not greater at the bound", [](Animator& a) { a.SetInteger("count", 10); }, "NotEquals0"},
      {"int less", [](Animator& a) { a.SetInteger("count", -3); }, "LessMinus2"},
      {"float greater", [](Animator& a) { a.SetFloat("blend", 0.95f); }, "BlendHigh"},
      {"float less", [](Animator& a) { a.SetFloat("blend", 0.05f); }, "BlendLow"},
      {"float in between", [](Animator& a) { a.SetFloat("blend", 0.5f); }, "Idle"},
      {"bool false", [](Animator& a) { a.SetBool("grounded", false); }, "Airborne"},
  };
  for (const Case& c : cases) {
    anim->SetController("AnimTest");  // afresh: Idle, default values
    c.set(*anim);
    rt.Frame();
    EXPECT_EQ(anim->currentStateName(), c.state) << c.what;
  }
}

TEST_F(AnimatorFixture, PlayEntersAStateAtOnceAndRefusesUnknownOnes) {
  // The second argument is a fraction of the clip, not seconds: half of the 0.5 s Run clip is a
  // pose time of 0.25 s. No frame runs in this test, so the state and the pose must be up to date
  // as soon as Play returns.
  EXPECT_TRUE(anim->Play("Equals3", 0.5f));
  EXPECT_EQ(anim->currentStateName(), "Equals3");
  EXPECT_NEAR(anim->pose().time, 0.25f, 1e-6f);
  Log::Capture capture;
  // A refused Play returns false, logs the name and leaves the current state alone.
  EXPECT_FALSE(anim->Play("Nowhere"));
  EXPECT_EQ(anim->currentStateName(), "Equals3");
  EXPECT_TRUE(capture.contains("Nowhere"));
}

// After 15 frames the 0.5 s clip is half done, hence a phase of 0.5. Swing is a constant from the
// clip, while variant names a parameter, "blend", whose value the pose takes over.
TEST_F(AnimatorFixture, PoseCarriesTheClipShapePhaseAndVariant) {
  anim->Play("Equals3");
  anim->SetFloat("blend", 0.5f);
  Seconds(0.25f);
  EXPECT_EQ(anim->pose().name, "run");
  EXPECT_EQ(anim->pose().swing, 30);
  EXPECT_NEAR(anim->pose().phase, 0.5f, 1e-3f);
  EXPECT_EQ(anim->pose().variant, 0.5f);
}

TEST_F(AnimatorFixture, HandlerPlayingAnotherStateCutsTheOldClipsEventsShort) {
  // The handler calls Play from inside the delivery of an event, so the animator must cope with
  // its state changing at that point. The old clip's later event must then not arrive.
  recorder->onEvent = [this](const std::string& name) {
    if (name == "HitStart") anim->Play("Idle");
  };
  anim->Play("Hit");
  // These 36 frames go past the point where HitMiddle would fire, yet stop short of Idle's own end
  // event at 1 s, so a single entry is the full expected list.
  Seconds(0.6f);
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"HitStart@1"}));
  EXPECT_EQ(anim->currentStateName(), "Idle");
}

// One and a half seconds contain one loop end. Both recorders on the animator's own object get it,
// and the one on a child object gets nothing.
TEST_F(AnimatorFixture, EventsReachEveryComponentOfTheObjectOnly) {
  auto* second = model->AddComponent<AnimEventRecorder>();
  GameObject* child = rt.world().CreateObject("Child", model->transform());
  auto* onChild = child->AddComponent<AnimEventRecorder>();
  Seconds(1.5f);
  EXPECT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(second->events.size(), 1u);
  EXPECT_TRUE(onChild->events.empty());
}

// With the scale at 0, 120 frames move nothing. After the switch to unscaled time, 1.5 s gives one
// event and not three, so the stopped time is not made up later.
TEST_F(AnimatorFixture, RunsInScaledTimeUnlessToldOtherwise) {
  Time::setTimeScale(0);
  Seconds(2);
  EXPECT_TRUE(recorder->events.empty());
  anim->unscaledTime = true;
  Seconds(1.5f);
  EXPECT_EQ(recorder->events.size(), 1u);
  // The scale is set through a static call and not on this test's Runtime, so the test puts it
  // back itself.
  Time::setTimeScale(1);
}

TEST_F(AnimatorFixture, ReenabledAnimatorStartsAfresh) {
  anim->Play("Equals3");
  anim->SetInteger("count", 7);
  model->SetActive(false);
  Seconds(3);
  EXPECT_TRUE(recorder->events.empty());  // an inactive object's animator stands still
  // No frame runs between this call and the checks: activation itself must restore the default
  // state and the default parameter values.
  model->SetActive(true);
  EXPECT_EQ(anim->currentStateName(), "Idle");
  EXPECT_EQ(anim->GetInteger("count"), 0);
}

TEST_F(AnimatorFixture, UnknownParameterIsReportedOnceAndIgnored) {
  Log::Capture capture;
  anim->SetInteger("stgae", 1);
  anim->SetInteger("stgae", 2);
  anim->SetFloat("count", 1);  // an int parameter
  EXPECT_EQ(anim->GetInteger("stgae"), 0);
  EXPECT_TRUE(capture.contains("no parameter \"stgae\""));
  // Equal first and last positions mean that the name occurs once in the log, although it was set
  // twice and read once. The contains check above rules out the case where neither search finds
  // it.
  EXPECT_EQ(capture.text().find("stgae"), capture.text().rfind("stgae"));
  EXPECT_TRUE(capture.contains("\"count\" is not a float"));
}

// An animator whose controller failed to load must still accept calls: SetTrigger has no effect,
// Play returns false and the state name is empty. The log has to give the file, the field and the
// object, so that the faulty setup can be found.
TEST(AnimatorController, MissingControllerFileLogsItsNameAndTheAnimatorDoesNothing) {
  Runtime rt({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
  Log::Capture capture;
  GameObject* go = rt.world().CreateObject("Elephant");
  auto* anim = go->AddComponent<Animator>();
  anim->SetController("NoSuchController");
  anim->SetTrigger("Walk");
  EXPECT_FALSE(anim->Play("Idle"));
  rt.RunFrames(10);
  EXPECT_TRUE(capture.contains("anim/NoSuchController.json"));
  EXPECT_TRUE(capture.contains("field \"controller\""));
  EXPECT_TRUE(capture.contains("Elephant"));
  EXPECT_FALSE(anim->hasController());
  EXPECT_EQ(anim->currentStateName(), "");
}

TEST(AnimatorController, MalformedControllerFileLogsTheFileAndTheField) {
  TempFolder assets;
  std::filesystem::create_directories(assets.path("anim"));
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anything tries to load the file. The state asks for the clip "Idel", which does not exist, and
  // the log must give the path to that field inside the JSON.
  std::ofstream(assets.path("anim/Broken.json"))
      << R"({"clips": [{"name": "Idle", "length": 1}], "states": [{"name": "Idle", "clip": "Idel"}]})";
  Runtime rt({.headless = true, .seed = 1, .assetsDir = assets.root()});
  Log::Capture capture;
  auto* anim = rt.world().CreateObject("Model")->AddComponent<Animator>();
  anim->SetController("Broken");
  rt.RunFrames(3);
  EXPECT_TRUE(capture.contains("anim/Broken.json: field \"states[0].clip\": no clip \"Idel\""));
  EXPECT_FALSE(anim->hasController());
}

// SetController is never called here, so the message can only point to the object and its empty
// field; there is no file to name.
TEST(AnimatorController, AnimatorWithoutAControllerNameSaysSo) {
  Runtime rt({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
  Log::Capture capture;
  rt.world().CreateObject("Bare")->AddComponent<Animator>();
  rt.Frame();
  EXPECT_TRUE(capture.contains("'Bare' names no controller (field \"controller\""));
}

// Each row is JSON that must be refused, with the part of the message that locates the problem.
// Array positions count from 0, so "transitions[0].conditions[0].op" is the first condition of the
// first transition.
TEST(AnimatorController, ParseErrorsNameTheField) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {"{ not json", "not valid JSON"},
      {R"({"states": []})", "field \"clips\": missing"},
      {R"({"clips": [{"name": "A", "length": 0}], "states": []})", "field \"clips[0].length\": must be above 0"},
      {R"({"clips": [{"name": "A", "events": [{"time": 2, "name": "E"}]}], "states": [{"name": "A", "clip": "A"}]})",
       "field \"clips[0].events[0].time\": outside the clip"},
      {R"({"clips": [{"name": "A"}], "states": []})", "field \"states\": no state"},
      {R"({"parameters": [{"name": "p", "type": "string"}], "clips": [], "states": []})",
       "field \"parameters[0].type\": unknown type \"string\""},
      {R"({"parameters": [{"name": "f", "type": "float"}], "clips": [{"name": "A"}],
          "states": [{"name": "A", "clip": "A"}],
          "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "f", "op": "equals", "value": 1}]}]})",
       "field \"transitions[0].conditions[0].op\": \"equals\" does not apply to parameter \"f\""},
      {R"({"clips": [{"name": "A"}], "states": [{"name": "A", "clip": "A"}],
          "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "nope"}]}]})",
       "field \"transitions[0].conditions[0].parameter\": no parameter \"nope\""},
      {R"({"clips": [{"name": "A"}], "states": [{"name": "A", "clip": "A"}], "defaultState": "B"})",
       "field \"defaultState\": no state \"B\""},
  };
  for (const auto& c : cases) {
    std::string error;
    // Parse works on text, so "case.json" is only a label that must turn up in the error; no such
    // file is opened.
    EXPECT_EQ(AnimatorController::Parse(c.json, "case.json", error), nullptr) << c.json;
    EXPECT_NE(error.find("case.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine::test
