/*
 * Checks how finger actions become touch, tap and drag events, and how they become presses on
 * scene elements. The fixture loads a small scene, keeps a pointer to the manager found there and
 * subscribes to its events, each of which adds a word to one list. Tests then put pointer actions
 * into the engine, run frames and compare the whole list, so a missing, extra or misplaced event
 * fails. Press tests load a further scene on top and still rely on the manager from the first.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "game/foundation/GlobalSetting.h"
#include "game/touch/Element.h"
#include "game/touch/HandleInput.h"
#include "game/touch/InputManager.h"

namespace kelvora::test {
namespace {

// Counts presses; the game's element kinds do nothing when pressed, so the count is what shows.
class CountingElement : public Element {
 public:
  void Action() override { ++presses; }
  int presses = 0;
};
// The scenes below create this component by its type name in JSON, so the name here and the one in
// the JSON have to match.
ENGINE_COMPONENT(CountingElement);

// The touch manager as the Loading scene places it (assets/templates/InputManager.json), with
// the events it raises written down in order. Fingers go through the engine's input queue.
class TouchGestures : public ::testing::Test {
 protected:
  void SetUp() override {
    // This size puts the centre at (540, 960), the point the press tests touch; changing it would
    // move their finger off the camera's axis.
    engine::Input::SetScreenSize(1080, 1920);
    ASSERT_TRUE(rt.world().LoadSceneFromJson("Loading", R"({"name": "Loading", "objects": [
      {"name": "GlobalSetting", "components": [{"type": "GlobalSetting"}]},
      {"template": "InputManager", "name": "InputManager"}]})"));
    rt.Frame();
    manager = InputManager::ins.get();
    // A fatal failure here also skips the test body, so nothing below or in a test goes through a
    // null manager.
    ASSERT_TRUE(manager);
    manager->OnTouch.Add([this](glm::vec3) { events.push_back("touch"); });
    manager->OnTap.Add([this](glm::vec3) { events.push_back("tap"); });
    manager->OnStartDrag.Add([this] { events.push_back("start_drag"); });
    manager->OnDraging.Add([this](glm::vec3) { events.push_back("drag"); });
    manager->OnFinishDrag.Add([this](glm::vec3) { events.push_back("finish_drag"); });
  }
  // Gives each action a frame of its own. A test that needs two actions in one frame has to inject
  // them itself.
  void Finger(engine::PointerAction action, glm::vec2 at) {
    engine::Input::InjectPointer(0, action, at);
    rt.Frame();
  }

  engine::Runtime rt{{.headless = true}};
  // Borrowed from InputManager::ins; the fixture does not delete it.
  InputManager* manager = nullptr;
  std::vector<std::string> events;
};

struct DragCase {
  const char* name;
  glm::vec2 move;  // from the touch point, pixels
  std::vector<std::string> events;
};

class DragThreshold : public TouchGestures, public ::testing::WithParamInterface<DragCase> {};

// Both moves go to the same point, so the second adds no distance but still counts as a frame of
// the drag. For a move of 30.01 the down gives touch, the first move start_drag, the second drag,
// and the up gives drag and then finish_drag.
TEST_P(DragThreshold, OnlyAMoveBeyondTheThresholdDrags) {
  const DragCase& c = GetParam();
  // The cases are built around 30 pixels; with another threshold their expected lists would mean
  // nothing, so the test stops here.
  ASSERT_EQ(manager->dragThreshold, 30.0f);
  const glm::vec2 start(500, 900);
  Finger(engine::PointerAction::Down, start);
  Finger(engine::PointerAction::Move, start + c.move);
  Finger(engine::PointerAction::Move, start + c.move);
  Finger(engine::PointerAction::Up, start + c.move);
  EXPECT_EQ(events, c.events);
  EXPECT_EQ(manager->inputState, INPUT_STATE::FREE);
}

// The diagonal case has length sqrt(18*18 + 24*24) = 30, exactly the limit, and must stay a tap.
// Adding the axes instead would give 42 and wrongly start a drag.
INSTANTIATE_TEST_SUITE_P(
    Moves, DragThreshold,
    ::testing::Values(DragCase{"ExactlyTheThreshold", {30, 0}, {"touch", "tap"}},
                      DragCase{"ExactlyTheThresholdDiagonally", {18, 24}, {"touch", "tap"}},
                      // The drag starts on the first move; each later frame of it drags, the up included.
                      DragCase{"JustBeyond", {30.01f, 0}, {"touch", "start_drag", "drag", "drag", "finish_drag"}},
                      DragCase{"StandingStill", {0, 0}, {"touch", "tap"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both actions are queued before the single frame runs, so a release must not be lost when it
// arrives together with its press.
TEST_F(TouchGestures, DownAndUpInOneFrameAreATouchAndATap) {
  engine::Input::InjectPointer(0, engine::PointerAction::Down, {100, 100});
  engine::Input::InjectPointer(0, engine::PointerAction::Up, {100, 100});
  rt.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "tap"}));
}

// The move covers 300 pixels, ten times the drag threshold, yet gives a tap and no drag. The up
// that follows adds nothing, as the touch has already ended.
TEST_F(TouchGestures, WhileAPopupShowsEveryTouchEndsAsATapTheNextFrame) {
  GlobalSetting::ins->isShowPopup = true;
  Finger(engine::PointerAction::Down, {100, 100});
  EXPECT_EQ(events, (std::vector<std::string>{"touch"}));
  Finger(engine::PointerAction::Move, {400, 100});
  Finger(engine::PointerAction::Up, {400, 100});
  EXPECT_EQ(events, (std::vector<std::string>{"touch", "tap"}));
}

// The manager from SetUp outlives the scene load, and the newcomer is the one to go. The last
// touch shows that the subscriptions made in SetUp still work and fire once.
TEST_F(TouchGestures, ASecondManagerRemovesItself) {
  ASSERT_TRUE(rt.world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
    {"template": "InputManager", "name": "InputManager"}]})"));
  rt.Frame();
  std::vector<InputManager*> live;
  rt.world().FindObjectsOfType(live);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0], manager);
  Finger(engine::PointerAction::Down, {100, 100});
  EXPECT_EQ(events, (std::vector<std::string>{"touch"}));
}

// A finger on the screen's centre looks straight down the camera's axis, onto a box there.
struct PressCase {
  const char* name;
  const char* tag;
  const char* layer;
  int presses;
};

class ElementPress : public TouchGestures, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ElementPress, OnlyATaggedElementOnTheElementLayerIsPressed) {
  const PressCase& c = GetParam();
  // The raw string is broken off twice to insert the tag and the layer. The box is 2 deep and
  // centred at z 8, so it spans z 7 to 9.
  ASSERT_TRUE(rt.world().LoadSceneFromJson("Main", std::string(R"({"name": "Main", "objects": [
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Box", "tag": ")") + c.tag + R"(", "layer": ")" +
                                                       c.layer + R"(", "position": [0, 0, 8],
     "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "CountingElement"}]}]})"));
  rt.Frame();
  Finger(engine::PointerAction::Down, {540, 960});
  Finger(engine::PointerAction::Up, {540, 960});
  auto* element = rt.world().Find("Box")->GetComponent<CountingElement>();
  EXPECT_EQ(element->presses, c.presses);
}

// The second and third cases each change one condition of the first, which shows that neither the
// tag nor the layer is enough alone.
INSTANTIATE_TEST_SUITE_P(Elements, ElementPress,
                         ::testing::Values(PressCase{"TaggedOnTheLayer", "Element", "Element", 1},
                                           PressCase{"UntaggedOnTheLayer", "Untagged", "Element", 0},
                                           PressCase{"TaggedOffTheLayer", "Element", "Default", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box has the same tag, layer and place as the one pressed once in TaggedOnTheLayer, so a
// count of zero comes from the handler. It is switched off before the scene loads and has to stay
// off across the load.
TEST_F(TouchGestures, AnInactiveHandlerPressesNothing) {
  auto* handler = rt.world().Find("InputManager")->GetComponent<HandleInput>();
  ASSERT_TRUE(handler);
  EXPECT_TRUE(handler->isActive);
  handler->Deactive();
  EXPECT_FALSE(handler->isActive);
  ASSERT_TRUE(rt.world().LoadSceneFromJson("Main", R"({"name": "Main", "objects": [
    {"name": "MainCamera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Box", "tag": "Element", "layer": "Element", "position": [0, 0, 8],
     "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "CountingElement"}]}]})"));
  rt.Frame();
  Finger(engine::PointerAction::Down, {540, 960});
  EXPECT_EQ(rt.world().Find("Box")->GetComponent<CountingElement>()->presses, 0);
}

}  // namespace
}  // namespace kelvora::test
