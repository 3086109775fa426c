/*
 * Checks how injected pointer, key and text events turn into the state that game code polls
 * through Input. Injection only queues an event; the next rt.Frame() applies it, so the tests
 * inject, run a frame and then read. Down, up and typed text last for that one frame, while held
 * state and the pointer position carry over until a later event changes them.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
};

TEST_F(InputTest, PressShowsDownThenHeldThenUpThenNothing) {
  Input::InjectPointer(0, PointerAction::Down, {120, 340});
  EXPECT_FALSE(Input::pointerHeld()) << "injected input waits for the next frame";

  rt.Frame();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(120, 340));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  Input::InjectPointer(0, PointerAction::Move, {130, 300});
  rt.Frame();
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is measured from the previous position: 130 - 120 = 10 and 300 - 340 = -40.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(10, -40));

  // With no event queued, the finger stays listed but its phase and delta must reset, or the last
  // movement would be applied again in each frame.
  rt.Frame();
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));

  Input::InjectPointer(0, PointerAction::Up, {130, 300});
  rt.Frame();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
  // The lifted finger stays listed for the frame that reports its end, so the Ended phase can be
  // read; the following frame removes it.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  rt.Frame();
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(130, 300)) << "the last position is kept";
}

// Down and up must each be remembered for the frame. Comparing only the state at the end of
// successive frames would miss the tap, since the pointer is released both before and after.
TEST_F(InputTest, TapWithinOneFrameIsBothDownAndUp) {
  Input::InjectPointer(0, PointerAction::Down, {10, 10});
  Input::InjectPointer(0, PointerAction::Up, {10, 10});
  rt.Frame();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
  rt.Frame();
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_FALSE(Input::pointerUp());
}

TEST_F(InputTest, PrimaryPointerIsTheEarliestFingerAndPassesOn) {
  Input::InjectPointer(1, PointerAction::Down, {100, 100});
  rt.Frame();
  Input::InjectPointer(2, PointerAction::Down, {400, 800});
  rt.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_FALSE(Input::pointerDown()) << "a second finger is not a new press of the primary";
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 100));
  // Touches are listed in the order they went down, so index 1 holds finger 2. The index is not
  // the finger id.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  Input::InjectPointer(1, PointerAction::Up, {100, 100});
  rt.Frame();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_EQ(Input::touchCount(), 2) << "a finger lifted this frame is still listed";

  // Finger 2 becomes primary only now, one frame after finger 1 lifted. The position therefore
  // jumps from (100, 100) to (400, 800) without the pointer having travelled between them.
  rt.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(400, 800));
}

TEST_F(InputTest, MoveWithoutPressOnlyTracksThePosition) {
  Input::InjectPointer(0, PointerAction::Move, {50, 60});
  rt.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(50, 60));
}

TEST_F(InputTest, KeysGoDownHoldAndUpAndRepeatsDoNotPressAgain) {
  Input::InjectKey(Key::Space, true);
  rt.Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::W));

  Input::InjectKey(Key::Space, true);  // a repeat
  rt.Frame();
  // The key was already held, so the second press leaves the held state alone and raises no new
  // down edge.
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKey(Key::Space));

  Input::InjectKey(Key::Space, false);
  rt.Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
  EXPECT_FALSE(Input::GetKey(Key::Space));
  rt.Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, TypedTextLastsOneFrameAndKeepsMultibyteCharacters) {
  Input::InjectText("Hà");
  Input::InjectText("!");
  rt.Frame();
  // Texts injected before the same frame are joined in order, and the two bytes of the accented
  // letter must stay together.
  EXPECT_EQ(Input::inputString(), "Hà!");
  rt.Frame();
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, ScreenSizeDefaultsToPortraitAndRejectsNonsense) {
  EXPECT_EQ(Input::screenWidth(), 540);
  EXPECT_EQ(Input::screenHeight(), 960);
  Input::SetScreenSize(1080, 1920);
  // A rejected size leaves the last accepted one in place; it does not go back to the default.
  Input::SetScreenSize(0, -5);
  EXPECT_EQ(Input::screenWidth(), 1080);
  EXPECT_EQ(Input::screenHeight(), 1920);
}

TEST_F(InputTest, ExtraFingersBeyondTheLimitAreIgnored) {
  // Ids start at 1 and all the presses arrive in one frame, three more than the list can hold.
  for (int f = 1; f <= Input::kMaxTouches + 3; ++f) Input::InjectPointer(f, PointerAction::Down, {float(f), 0});
  rt.Frame();
  EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
}

}  // namespace
}  // namespace engine
