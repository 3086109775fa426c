/*
 * Feeds SDL events to a hidden window and checks what reaches input, the UI and the application's
 * pause and quit handlers, and that a timed screenshot is written once. Most tests call Open first
 * and return if it fails, then push events, run a frame and read the results. Open empties the
 * event queue once the window exists, so events must be pushed after it; they wait there until the
 * next frame.
 */
#include <SDL2/SDL.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

#include "tests/engine/store/TempFolder.h"

namespace engine {
namespace {

// Records the application moments it is sent.
struct MomentLog : Component {
  std::vector<std::string> moments;
  void OnApplicationPause(bool paused) override { moments.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { moments.push_back("quit"); }
};

// Real SDL events pushed into the queue of a hidden window, as the desktop would deliver them.
// Needs a display (the test run uses xvfb-run); skips without one.
class WindowTest : public ::testing::Test {
 protected:
  // False (and the test skipped) without a display.
  bool Open(WindowOptions options = {}) {
    // Echo is off just while the window is created, so a missing display does not clutter the
    // output, and it is back on before the early return. The capture keeps the text for the skip
    // message.
    Log::SetEcho(false);
    Log::Capture quiet;
    options.width = 200;
    options.height = 400;
    options.hidden = true;
    window = CreateWindowModule(rt, options);
    Log::SetEcho(true);
    if (!window) {
      const std::string why = quiet.text();
      // GTEST_SKIP returns without a value, which a function returning bool does not allow, so it
      // sits in a lambda. It leaves only that lambda, which is why false is returned here and the
      // callers return themselves.
      [&] { GTEST_SKIP() << "no display for OpenGL: " << why; }();
      return false;
    }
    moments = rt.world().CreateObject("Moments")->AddComponent<MomentLog>();
    // Pumping moves waiting desktop events into SDL's queue, where the flush can drop them.
    // Without it a late focus event could turn up among a test's own events.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the desktop said at opening
    return true;
  }

  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // value on error. A failure here ends Push but not the calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void PushKey(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Only the scancode is filled in and keysym.sym stays 0, so these tests depend on keys being
    // read by scancode.
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
  }
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Push(e);
  }

  Runtime rt{{.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()}};
  Window* window = nullptr;
  MomentLog* moments = nullptr;
};

TEST_F(WindowTest, MouseAndKeysReachInputInTheSameFrame) {
  if (!Open()) return;
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 50;
  press.button.y = 300;
  Push(press);
  PushKey(SDL_SCANCODE_A, true);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // This letter takes two bytes in UTF-8, so the check on inputString also shows that text arrives
  // whole.
  SDL_strlcpy(text.text.text, "é", sizeof text.text.text);
  Push(text);
  rt.Frame();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(50, 300));
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  EXPECT_EQ(Input::inputString(), "é");
  EXPECT_EQ(Input::screenWidth(), 200);
  EXPECT_EQ(Input::screenHeight(), 400);

  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  release.button.state = SDL_RELEASED;
  Push(release);
  PushKey(SDL_SCANCODE_A, false);
  rt.Frame();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_TRUE(Input::GetKeyUp(Key::A));
}

// The UI reads the pointer after the window's events of the frame are in: a click and typing
// arrive in the frame they happen, each seen once.
TEST_F(WindowTest, AClickAndTypingReachTheUiInTheFrameTheyHappen) {
  if (!Open()) return;
  // The canvas's reference size equals the window's. Anchors count from the bottom up while window
  // y runs down, so the button fills the upper half, where y = 50 lands, and the field the lower
  // half, where y = 300 lands.
  ASSERT_TRUE(rt.world().LoadSceneFromJson("Ui", R"({"name": "Ui", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [200, 400]}], "children": [
      {"name": "Btn", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image"}, {"type": "Button"}]},
      {"name": "Field", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
        {"type": "Image"}, {"type": "InputField", "textComponent": "Value"}],
       "children": [{"name": "Value", "components": [{"type": "Text"}]}]}]}]})"));
  int clicks = 0;
  rt.world().Find("Canvas/Btn")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  auto* field = rt.world().Find("Canvas/Field")->GetComponent<InputField>();
  rt.Frame();
  // Press and release go into the same frame, so a click shorter than a frame must not be lost.
  const auto click = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
  };
  click(100, 50);
  rt.Frame();
  EXPECT_EQ(clicks, 1) << "the click lands in the frame it happened";
  rt.Frame();
  EXPECT_EQ(clicks, 1) << "and only once";

  click(100, 300);  // focus the field
  rt.Frame();
  ASSERT_TRUE(field->isFocused());
  // Both letters and the backspace wait for the same frame, so the field has to apply the text
  // before the key: "ab", then "a". The extra frames afterwards would expose a letter or a
  // deletion applied twice.
  for (const char* typed : {"a", "b"}) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    SDL_strlcpy(t.text.text, typed, sizeof t.text.text);
    Push(t);
  }
  PushKey(SDL_SCANCODE_BACKSPACE, true);
  rt.Frame();
  PushKey(SDL_SCANCODE_BACKSPACE, false);
  rt.Frame();
  rt.Frame();
  EXPECT_EQ(field->text, "a") << "two letters typed, one taken back, each seen once";
}

TEST_F(WindowTest, FocusLossPausesOnceAndReturnResumes) {
  if (!Open()) return;
  // Minimising a window also takes its focus, so two events arrive each way; they must merge into
  // one pause and one resume.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  rt.Frame();
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  rt.Frame();
  EXPECT_EQ(moments->moments, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FALSE(rt.quitRequested());
}

TEST_F(WindowTest, QuitCloseAndEscapeEachSendQuitOnceAndStop) {
  const std::vector<std::function<void()>> ways = {
      [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        Push(e);
      },
      [this] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); },
      [] { PushKey(SDL_SCANCODE_ESCAPE, true); },
  };
  for (size_t i = 0; i < ways.size(); ++i) {
    SCOPED_TRACE(i);
    // Each way gets its own runtime, window and log, so a quit caused by one cannot count for the
    // next.
    Runtime fresh({.headless = true, .seed = 1, .assetsDir = DefaultAssetsDir()});
    Log::SetEcho(false);
    Window* w = CreateWindowModule(fresh, {.width = 64, .height = 64, .hidden = true});
    Log::SetEcho(true);
    // A test body returns void, so the skip can stand here directly; it ends the whole test, not
    // just this round.
    if (!w) GTEST_SKIP() << "no display for OpenGL";
    auto* log = fresh.world().CreateObject("Moments")->AddComponent<MomentLog>();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ways[i]();
    ways[i]();  // asked twice: still one quit moment
    fresh.Frame();
    EXPECT_TRUE(fresh.quitRequested());
    EXPECT_EQ(log->moments, std::vector<std::string>{"quit"});
  }
}

TEST_F(WindowTest, ScreenshotIsSavedOnceWhenItsTimeComes) {
  test::TempFolder folder;
  const std::string path = folder.path("shots/frame.png");
  if (!Open({.screenshotPath = path, .screenshotAt = 0.1})) return;
  rt.Frame();  // 1/60 s
  EXPECT_FALSE(std::filesystem::exists(path));
  // Seven frames in all make 7/60 ≈ 0.117 s. Six would land right on 0.1 s, where rounding could
  // decide the outcome.
  rt.RunFrames(6);  // past 0.1 s
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  EXPECT_TRUE(window->screenshotSaved());
  // With the file gone, a second save during the next frames would bring it back and be noticed.
  std::filesystem::remove(path);
  rt.RunFrames(3);
  EXPECT_FALSE(std::filesystem::exists(path)) << "one shot, then the game goes on";
}

}  // namespace
}  // namespace engine
