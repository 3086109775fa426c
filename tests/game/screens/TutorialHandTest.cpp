#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include "game/autoplay/AutoPilot.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/maps/ConnectorManager.h"
#include "game/racers/PlayerController.h"
#include "game/screens/TutorialHand.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

// The first level's hint on the shipped scenes: the hand under the in-race overlay.
class Hint : public ::testing::Test {
 protected:
  ShippedGame game{5};
  engine::Runtime& rt = game.rt;
  static int Frames(float seconds) { return int(seconds * 60 + 0.5f); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) { return game.RunUntil(done, maxFrames); }
  TutorialHand* Hand() {
    // The overlay is hidden outside a race, so look it up from the screen holder down.
    engine::GameObject* canvas = rt.world().Find("Canvas");
    engine::Transform* t = canvas ? canvas->transform()->Find("PanelIngame/TutorialHand") : nullptr;
    return t ? t->gameObject()->GetComponent<TutorialHand>() : nullptr;
  }
  bool Shown() {
    TutorialHand* hand = Hand();
    return hand && hand->content && hand->content->activeInHierarchy();
  }
  bool BarHintShown() {
    engine::GameObject* canvas = rt.world().Find("Canvas");
    engine::Transform* t = canvas ? canvas->transform()->Find("PanelIngame/SnowBarHint/Content") : nullptr;
    return t && t->gameObject()->activeInHierarchy();
  }
  std::string BarHintText() {
    engine::GameObject* canvas = rt.world().Find("Canvas");
    engine::Transform* t = canvas ? canvas->transform()->Find("PanelIngame/SnowBarHint/Content/TxtHint") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>()->text : "";
  }
  static bool Under(const engine::GameObject* object, const engine::GameObject* root) {
    for (const engine::Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
      if (t->gameObject() == root) return true;
    return false;
  }
};

TEST_F(Hint, ShowsOnTheFirstLevelOnceTheRaceIsOnAndNeverTakesThePointer) {
  game.BootToHome(0);
  ASSERT_TRUE(Hand());
  EXPECT_FALSE(Shown()) << "not on the home screen";
  game.StartRace();
  rt.Frame();
  ASSERT_TRUE(Shown());

  // Through a whole pass the hand moves, and a press where it is goes past it.
  TutorialHand* hand = Hand();
  engine::UiSystem* ui = engine::UiSystem::Current();
  glm::vec2 first{0}, last{0};
  for (int f = 0; f < Frames(TutorialHand::kCycleSeconds); f += 6) {
    engine::UiPlacement at;
    ASSERT_TRUE(ui->Locate(*hand->hand->gameObject(), at));
    const glm::vec2 tip = at.ToScreen(at.rect.min + at.rect.size * hand->hand->pivot);
    if (f == 0) first = tip;
    last = tip;
    const engine::UiSystem::Hit hit = ui->Raycast(tip);
    EXPECT_FALSE(hit && Under(hit.object, hand->gameObject())) << "the hint took the pointer at frame " << f;
    rt.RunFrames(6);
  }
  EXPECT_TRUE(Shown()) << "the player has not moved, so the hint stays";
  EXPECT_GT(glm::distance(first, last), 50.0f) << "the hand is animated";

  // A finger put down right on the hand takes hold of the race's stick.
  game.TouchDown(last);
  rt.Frame();
  engine::Joystick* stick = ui->draggingJoystick();
  EXPECT_TRUE(stick && stick->isDragging()) << "the press did not reach the stick";
  game.TouchUp(last);
  rt.Frame();
}

// The stick is the race's: a press on the play area of the home screen draws none and takes
// none; in the race the same press takes hold of it.
TEST_F(Hint, TheStickComesOnlyWithTheRace) {
  game.BootToHome(0);
  engine::UiSystem* ui = engine::UiSystem::Current();
  const glm::vec2 playArea{270, 420};
  game.TouchDown(playArea);
  rt.RunFrames(2);
  EXPECT_FALSE(ui->draggingJoystick()) << "a stick under the finger on the home screen";
  game.TouchUp(playArea);
  rt.Frame();
  game.StartRace();
  rt.Frame();
  game.TouchDown(playArea);
  rt.Frame();
  engine::Joystick* stick = ui->draggingJoystick();
  EXPECT_TRUE(stick && stick->isDragging()) << "the race's stick did not take the press";
  game.TouchUp(playArea);
  rt.Frame();
}

TEST_F(Hint, IsNotShownOnTheSecondLevel) {
  game.BootToHome(1);
  game.StartRace();
  rt.RunFrames(Frames(2));
  ASSERT_TRUE(Hand());
  EXPECT_FALSE(Shown());
}

// The hand goes as soon as the player steers; then the second hint says once what the snow bar
// is for, until the first crossing takes snow; neither comes back later in that race.
TEST_F(Hint, TheHandGoesOnceThePlayerSteersThenTheSnowBarIsExplainedOnce) {
  // The pilot plays the first level as a person would.
  AutoPilot::Install(rt, {.levels = 1}, [](const LevelResult&) {});
  game.BootToHome(0);
  ASSERT_TRUE(RunUntil([] { return GameManager::ins && GameManager::ins->isGamePlaying; }, Frames(10)));
  rt.Frame();
  ASSERT_TRUE(Shown());
  EXPECT_FALSE(BarHintShown()) << "one hint at a time";
  auto* player = dynamic_cast<PlayerController*>(GameManager::ins->player.get());
  ASSERT_TRUE(player && player->joystick);
  ASSERT_TRUE(RunUntil([&] { return player->joystick->Direction() != glm::vec2(0); }, Frames(10)))
      << "the pilot never steered";
  rt.Frame();
  EXPECT_FALSE(Shown()) << "the player steers: the hand has done its job";
  EXPECT_TRUE(BarHintShown());
  rt.Frame();  // its label reads its text as it starts
  EXPECT_EQ(BarHintText(), "Fill the bar, then take your lane!");
  Bridge_Normal* first = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        EXPECT_FALSE(Shown());
        first = dynamic_cast<Bridge_Normal*>(ConnectorManager::ins->GetConnector(0, 0));
        return first && first->curScale > 0;
      },
      Frames(60)))
      << "the player never paid its first crossing";
  rt.Frame();
  EXPECT_FALSE(BarHintShown()) << "the lane is taken";
  // Neither is back later in that race, whatever the ball does.
  for (int i = 0; i < Frames(5) && GameManager::ins->isGamePlaying; ++i) {
    rt.Frame();
    ASSERT_FALSE(Shown()) << "frame " << i;
    ASSERT_FALSE(BarHintShown()) << "frame " << i;
  }
}

}  // namespace
}  // namespace kelvora::test
