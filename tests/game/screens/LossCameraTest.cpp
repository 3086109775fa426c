#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include "game/racers/AIPlayer.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/PanelEndGame.h"

#include "tests/support/ShippedGame.h"

namespace kelvora::test {
namespace {

// The shipped first level, lost: the player never moves, so a bot reaches the finish.
class LossCamera : public ::testing::Test {
 protected:
  ShippedGame game{5};
  engine::Runtime& rt = game.rt;
  void SetUp() override {
    game.BootToHome(0);
    if (!HasFatalFailure()) game.StartRace();
  }
  static int Frames(float seconds) { return int(seconds * 60 + 0.5f); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) { return game.RunUntil(done, maxFrames); }
  AIPlayer* Winner() {
    std::vector<AIPlayer*> bots;
    rt.world().FindObjectsOfType<AIPlayer>(bots);
    for (AIPlayer* b : bots)
      if (b->_isEndGame) return b;
    return nullptr;
  }
};

TEST_F(LossCamera, EndsFramingTheWinningBotFromCloseBy) {
  AIPlayer* winner = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (winner = Winner()) != nullptr; }, Frames(120))) << "no bot won";
  engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  rt.RunFrames(Frames(PanelEndGame::kCameraMoveSeconds) + 1);
  ASSERT_EQ(winner->anim->GetInteger("stage"), PanelEndGame::kLossPoseStage) << "the move has ended";

  // Feet and head of the winner: on screen, near the middle, a good part of its height.
  const float w = float(engine::Input::screenWidth()), h = float(engine::Input::screenHeight());
  const glm::vec3 at = winner->transform()->position();
  const glm::vec3 feet = camera->WorldToScreenPoint(at);
  const glm::vec3 head = camera->WorldToScreenPoint(at + glm::vec3(0, 1.6f, 0));
  for (const glm::vec3& p : {feet, head}) {
    EXPECT_GT(p.z, 2.0f) << "in front of the camera, not on top of it";
    EXPECT_LT(p.z, 10.0f) << "close enough to see";
    EXPECT_GT(p.x, 0.3f * w);
    EXPECT_LT(p.x, 0.7f * w);
    EXPECT_GT(p.y, 0.2f * h);
    EXPECT_LT(p.y, 0.8f * h);
  }
  EXPECT_GT(feet.y - head.y, 0.12f * h) << "the winner fills a good part of the screen";
  // It looks at the winner's face: the winner turned round towards the camera.
  const glm::vec3 facing = winner->anim->transform()->rotation() * glm::vec3(0, 0, 1);
  const glm::vec3 toCamera = glm::normalize(camera->transform()->position() - at);
  EXPECT_GT(glm::dot(glm::vec2(facing.x, facing.z), glm::normalize(glm::vec2(toCamera.x, toCamera.z))), 0.9f);

  // "You lost" stands over the winner's pose until the home screen takes over.
  CanvasManager* holder = CanvasManager::ins.get();
  ASSERT_TRUE(holder && holder->lossBanner);
  EXPECT_TRUE(holder->lossBanner->activeInHierarchy());
  EXPECT_FLOAT_EQ(holder->lossBanner->transform()->localScale().x, 1.0f) << "popped in during the camera move";
  const auto* label = holder->lossBanner->transform()->Find("TxtLost");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->gameObject()->GetComponent<engine::Text>()->text, "YOU LOST!");
  ASSERT_TRUE(RunUntil([&] { return holder->panelHome && holder->panelHome->activeInHierarchy(); }, Frames(10)));
  EXPECT_FALSE(holder->lossBanner->activeInHierarchy());
}

}  // namespace
}  // namespace kelvora::test
