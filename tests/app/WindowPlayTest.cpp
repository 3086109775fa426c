#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "services/consent/LocalConsentService.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/KelvoraBinary.h"
#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

using namespace std::chrono_literals;

// Where a finger taps the shipped privacy form's accept button and the home screen's start
// button on the window's 540 x 960 screen: found by laying the real screens out headless.
struct TapPoints {
  glm::vec2 accept{0}, start{0};
};
TapPoints FindTapPoints() {
  TapPoints p;
  engine::test::TempFolder dir;
  ShippedGame game(3, "", true);
  // The desktop's own consent service, which shows the form the window shows.
  game.fakes.set.consent =
      std::make_unique<services::LocalConsentService>(game.rt.mainThread(), dir.path("consent.json"));
  game.Boot();
  EXPECT_TRUE(
      game.RunUntil([&] { return engine::UiSystem::TapPoint("Canvas/PanelConsent/Box/BtnAccept", p.accept); }, 600));
  engine::UiSystem::Tap("Canvas/PanelConsent/Box/BtnAccept");
  EXPECT_TRUE(game.RunUntil([&] { return engine::UiSystem::TapPoint(ShippedGame::kStartButton, p.start); }, 60 * 40));
  return p;
}

int Sh(const std::string& command) { return std::system(command.c_str()); }

// A person at the desktop: the real game in a real window, driven by X pointer and key events
// sent from outside the process, as a mouse and keyboard would. It answers the privacy form,
// presses the start button, drags on the play area and holds the arrow keys; the trace shows the
// scenes change and the racer run and grow its ball.
TEST(WindowPlay, XEventsFromOutsideAnswerTheFormStartTheRaceAndMoveTheRacer) {
  if (KelvoraBinary().empty()) GTEST_SKIP() << "the game executable is not built";
  if (!std::getenv("DISPLAY") || Sh("command -v xdotool >/dev/null") != 0)
    GTEST_SKIP() << "needs a display and xdotool";
  const TapPoints taps = FindTapPoints();
  engine::test::TempFolder dir;
  const std::string trace = dir.path("trace.jsonl");
  // No ads: the booster ahead of the start would otherwise hold the game under its rewarded ad
  // while the keys are down.
  Sh("SDL_AUDIODRIVER=dummy " + KelvoraBinary() + " --assets " + engine::DefaultAssetsDir() + " --data-dir " +
     dir.path("data") + " --seed 3 --ads fail --trace " + trace + " --trace-every 15 >/dev/null 2>&1 & echo $! >" +
     dir.path("pid"));
  const int pid = std::atoi(ReadFile(dir.path("pid")).c_str());
  ASSERT_GT(pid, 0);
  const std::string window = "$(xdotool search --sync --onlyvisible --name '^Kelvora$' | head -1)";
  const auto click = [&](glm::vec2 at) {
    Sh("xdotool mousemove --window " + window + " " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) +
       " click 1");
  };
  // The person keeps the game's window in front. Without a window manager, other windows that
  // open on the same display take the focus, and a game that loses it pauses until it is back.
  Sh("(for i in $(seq 120); do xdotool windowfocus " + window +
     " 2>/dev/null; sleep 0.5; done) >/dev/null 2>&1 & echo $! >" + dir.path("focus.pid"));
  const int focusKeeper = std::atoi(ReadFile(dir.path("focus.pid")).c_str());
  // Taps a person repeats until the screen answers; extra taps land where they change nothing.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(1500ms);
    click(taps.accept);
  }
  std::this_thread::sleep_for(12s);  // the loading screen
  for (int i = 0; i < 3; ++i) {
    click(taps.start);
    std::this_thread::sleep_for(1500ms);
  }
  // A thumb on the play area, pushed one way and the other.
  Sh("xdotool mousemove --window " + window + " 270 700 mousedown 1");
  for (int i = 0; i < 24; ++i) {
    Sh("xdotool mousemove --window " + window + " " + std::to_string(i % 8 < 4 ? 340 : 200) + " 620");
    std::this_thread::sleep_for(120ms);
  }
  Sh("xdotool mouseup 1");
  Sh("xdotool keydown --window " + window + " Up; sleep 1.2; xdotool keyup --window " + window + " Up");
  Sh("xdotool keydown --window " + window + " Right; sleep 0.8; xdotool keyup --window " + window + " Right");
  if (focusKeeper > 0) kill(focusKeeper, SIGTERM);
  Sh("xdotool key --window " + window + " Escape");
  for (int i = 0; i < 100 && kill(pid, 0) == 0; ++i) std::this_thread::sleep_for(100ms);
  if (kill(pid, 0) == 0) {
    kill(pid, SIGKILL);
    FAIL() << "Escape did not close the game";
  }

  bool reachedMain = false, raced = false;
  float firstX = 0, firstZ = 0, travelled = 0, biggestBall = 0;
  bool havePos = false;
  std::istringstream lines(ReadFile(trace));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json r = nlohmann::json::parse(line);
    if (r["ev"] == "scene" && r["name"] == "Main") reachedMain = true;
    if (r["ev"] == "race_start") raced = true;
    if (r["ev"] == "snapshot" && raced) {
      const auto& me = r["racers"][0];
      const float x = me["pos"][0], z = me["pos"][2];
      if (!havePos) firstX = x, firstZ = z, havePos = true;
      travelled = std::max(travelled, std::hypot(x - firstX, z - firstZ));
      biggestBall = std::max(biggestBall, me["ball"].get<float>());
    }
  }
  EXPECT_TRUE(reachedMain) << "the privacy form was answered and loading went on";
  ASSERT_TRUE(raced) << "the start button was pressed";
  EXPECT_GT(travelled, 2.0f) << "the drag and the keys moved the racer";
  EXPECT_GT(biggestBall, 0.3f) << "running grew the ball";
}

}  // namespace
}  // namespace kelvora::test
