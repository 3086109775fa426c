#include <gtest/gtest.h>

#include "engine/replay/InputReplayer.h"

#include "game/autoplay/AutoPilot.h"
#include "game/racers/PlayerController.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

engine::InputScript Script(const std::string& text) {
  engine::InputScript script;
  std::string error;
  EXPECT_TRUE(engine::ParseInputScript(text, script, error)) << error;
  return script;
}

// A finger that starts the race from the home screen and then holds the stick pushed to one
// side, on the first island of the shipped level 1: the racer runs, and its ball grows.
TEST(PlayThroughInput, AScriptedDragStartsTheRaceAndGrowsTheBallOnTheFirstIsland) {
  ShippedGame game(3);
  game.BootToHome();
  auto* player = game.rt.world().FindObjectOfType<PlayerController>();
  ASSERT_TRUE(player);
  const glm::vec3 start = player->transform()->position();
  auto& replayer = engine::InputReplayer::Install(game.rt, Script(R"({"tap":"BtnStart"}
{"after":0.3}
{"drag":[[270,690],[300,680],[350,690]],"hold":1.2}
{"drag":[[270,690],[240,680],[190,690]],"hold":1.2})"));
  ASSERT_TRUE(game.RunUntil([&] { return replayer.done() || replayer.failed(); }, 60 * 10));
  EXPECT_FALSE(replayer.failed()) << replayer.error();
  EXPECT_TRUE(GameManager::ins->isGamePlaying) << "the tap started the race";
  EXPECT_GT(glm::distance(player->transform()->position(), start), 2.0f) << "the racer ran";
  EXPECT_EQ(player->curStage, 0);
  EXPECT_GT(player->BallSize(), 0.5f) << "running on the island grew a ball";
}

// A tap on a control that never shows stops the run with an error that names it.
TEST(PlayThroughInput, ATapOnAControlThatNeverShowsStopsTheRun) {
  ShippedGame game(3);
  game.BootToHome();
  auto& replayer = engine::InputReplayer::Install(game.rt, Script(R"({"tap":"BtnNobodyMade"})"));
  ASSERT_TRUE(game.RunUntil([&] { return game.rt.quitRequested(); }, 60 * 70));
  EXPECT_TRUE(replayer.failed());
  EXPECT_NE(replayer.error().find("\"BtnNobodyMade\" was not shown"), std::string::npos) << replayer.error();
}

// The pilot plays the shipped first level only through taps and the stick, and wins it.
TEST(PlayThroughInput, ThePilotWinsTheFirstLevelThroughTheInputQueue) {
  ShippedGame game(2);
  std::optional<LevelResult> result;
  AutoPilot& pilot = AutoPilot::Install(game.rt, {.levels = 1}, [&](const LevelResult& r) { result = r; });
  game.BootToHome();
  ASSERT_TRUE(game.RunUntil([&] { return game.rt.quitRequested(); }, 60 * 200));
  ASSERT_FALSE(pilot.failed()) << pilot.failure();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->win) << "winner " << result->winner;
  EXPECT_EQ(result->level, 0);
}

// Enter on a keyboard, or a game controller's A, is the home screen's primary button; while the
// name is being typed it is only a key.
TEST(PlayThroughInput, EnterStartsTheRaceFromTheHomeScreenUnlessTheNameIsBeingTyped) {
  ShippedGame game(3);
  game.BootToHome();
  glm::vec2 nameField;
  ASSERT_TRUE(engine::UiSystem::TapPoint("Canvas/PanelHome/Name", nameField));
  engine::Input::InjectPointer(0, engine::PointerAction::Down, nameField);
  engine::Input::InjectPointer(0, engine::PointerAction::Up, nameField);
  game.rt.Frame();
  engine::Input::InjectKey(engine::Key::Enter, true);
  engine::Input::InjectKey(engine::Key::Enter, false);
  game.rt.RunFrames(2);
  EXPECT_FALSE(GameManager::ins->isGamePlaying) << "Enter while typing the name";

  engine::Input::InjectPointer(0, engine::PointerAction::Down, {270, 300});  // away from the field
  engine::Input::InjectPointer(0, engine::PointerAction::Up, {270, 300});
  game.rt.Frame();
  engine::Input::InjectKey(engine::Key::Enter, true);
  game.rt.Frame();
  engine::Input::InjectKey(engine::Key::Enter, false);
  game.rt.Frame();
  EXPECT_TRUE(GameManager::ins->isGamePlaying);
}

}  // namespace
}  // namespace kelvora::test
