#include "game/screens/TutorialHand.h"

#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPilot.h"
#include "game/crossings/Bridge_Normal.h"
#include "game/maps/ConnectorManager.h"
#include "tests/support/RealGame.h"

namespace kelvora::test {
namespace {

// The first level's hint on the shipped scenes: the hand under the in-race overlay.
class Hint : public ::testing::Test {
 protected:
  RealGame game{5};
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

TEST_F(Hint, IsNotShownOnTheSecondLevel) {
  game.BootToHome(1);
  game.StartRace();
  rt.RunFrames(Frames(2));
  ASSERT_TRUE(Hand());
  EXPECT_FALSE(Shown());
}

TEST_F(Hint, GoesAwayForTheRunOnceTheFirstCrossingTakesSnow) {
  // The pilot plays the first level as a person would, up to its first payment.
  AutoPilot::Install(rt, {.levels = 1}, [](const LevelResult&) {});
  game.BootToHome(0);
  ASSERT_TRUE(RunUntil([] { return GameManager::ins && GameManager::ins->isGamePlaying; }, Frames(10)));
  rt.Frame();
  ASSERT_TRUE(Shown());
  Bridge_Normal* first = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        first = dynamic_cast<Bridge_Normal*>(ConnectorManager::ins->GetConnector(0, 0));
        return first && first->curScale > 0;
      },
      Frames(60)))
      << "the player never paid its first crossing";
  rt.Frame();
  EXPECT_FALSE(Shown());
  // Not back later in that race, whatever the ball does.
  for (int i = 0; i < Frames(5) && GameManager::ins->isGamePlaying; ++i) {
    rt.Frame();
    ASSERT_FALSE(Shown()) << "frame " << i;
  }
}

}  // namespace
}  // namespace kelvora::test
