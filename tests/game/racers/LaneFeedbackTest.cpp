// How a player finds its lane on the shipped scenes: its racer in the lane's colour, the arrow
// toward the lane while the lane is off screen, and the "not yours" said at another racer's
// crossing.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

#include "game/racers/LaneColour.h"
#include "game/racers/NotYourLane.h"
#include "game/screens/LaneArrow.h"

#include "tests/game/racers/RaceFixture.h"

namespace kelvora::test {
namespace {

// Where the edge arrow goes for a target at a screen point: none inside the inset screen; on
// the inset edge toward the target outside it, turned to point at it.
TEST(LaneArrowEdge, PointsFromTheEdgeTowardATargetOffScreen) {
  struct Case {
    const char* name;
    glm::vec2 target;
    bool behind;
    bool shown;
    glm::vec2 at;
    float turn;  // counter-clockwise from up
  };
  const glm::vec2 size{540, 960};
  const Case cases[] = {
      {"inside", {300, 500}, false, false, {}, 0},
      {"inside near the edge", {460, 100}, false, false, {}, 0},
      {"in the margin", {530, 480}, false, true, {490, 480}, -90},
      {"right", {2000, 480}, false, true, {490, 480}, -90},
      {"left", {-700, 480}, false, true, {50, 480}, 90},
      {"above", {270, -3000}, false, true, {270, 50}, 0},
      {"below", {270, 4000}, false, true, {270, 910}, 180},
      {"behind the camera, seen above", {270, -100}, true, true, {270, 910}, 180},
      {"behind the camera, on screen", {300, 500}, true, true, {490, 880}, 0},
  };
  for (const Case& c : cases) {
    glm::vec2 at{-1};
    float turn = 999;
    const bool shown = LaneArrow::EdgePoint(c.target, c.behind, size, 50, at, turn);
    EXPECT_EQ(shown, c.shown) << c.name;
    if (!shown || std::string(c.name) == "behind the camera, on screen") continue;
    EXPECT_NEAR(at.x, c.at.x, 0.5f) << c.name;
    EXPECT_NEAR(at.y, c.at.y, 0.5f) << c.name;
    const float off = std::fmod(std::abs(turn - c.turn), 360.0f);  // -180 and 180 point alike
    EXPECT_NEAR(std::min(off, 360 - off), 0, 0.1f) << c.name << ": turned " << turn;
  }
  // Behind the camera it is never "on screen": the arrow stands on the edge, on the far side
  // of the centre from the projected point.
  glm::vec2 at;
  float turn;
  ASSERT_TRUE(LaneArrow::EdgePoint({300, 500}, true, size, 50, at, turn));
  EXPECT_TRUE(at.x <= 50.5f || at.x >= 489.5f || at.y <= 50.5f || at.y >= 909.5f) << "on the edge";
  EXPECT_LT(at.x, 270) << "mirrored through the centre";
}

class LaneFeedback : public RaceFixture {
 protected:
  engine::GameObject* Arrow() {
    engine::GameObject* canvas = world().Find("Canvas");
    engine::Transform* t = canvas ? canvas->transform()->Find("PanelIngame/LaneArrow/Arrow") : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  bool ArrowShown() { return Arrow() && Arrow()->activeInHierarchy(); }
  NotYourLane* Reaction() const { return player->GetComponent<NotYourLane>(); }
};

TEST_F(LaneFeedback, ThePlayersRacerWearsItsLanesColour) {
  StartRace();
  rt.Frame();
  LaneColour* colour = player->GetComponent<LaneColour>();
  ASSERT_TRUE(colour);
  ASSERT_FALSE(colour->renderers.empty());
  for (const auto& renderer : colour->renderers) {
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->material, MapManager::ins->listMaterial[0]) << "the colour of lane 0's crossings";
    EXPECT_TRUE(renderer->gameObject()->activeInHierarchy());
  }
  EXPECT_EQ(Crossing(0, 0)->meshColor[0]->material, MapManager::ins->listMaterial[0]);
}

// At the start the lane is in view: no arrow. Run to the far side of the island, the lane goes
// off screen and the arrow comes, at the edge toward it, in its colour; back in view, it goes.
TEST_F(LaneFeedback, TheArrowPointsToTheLaneOnlyWhileItIsOffScreen) {
  StartRace();
  rt.RunFrames(3);
  ASSERT_TRUE(Arrow());
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  const glm::vec3 entrance = Crossing(0, 0)->transform()->position();
  const glm::vec3 seen = camera->WorldToScreenPoint(entrance);
  ASSERT_TRUE(seen.x > 0 && seen.x < 540 && seen.y > 0 && seen.y < 960) << "the lane starts in view";
  EXPECT_FALSE(ArrowShown());

  // The island's far corner away from the lane, the lane far to one side.
  const float side = entrance.x > 0 ? -1.0f : 1.0f;
  Teleport(*player, Island(0)->transform()->position() + glm::vec3(side * 8.5f, 0, 1));
  rt.RunFrames(10);
  const glm::vec3 now = camera->WorldToScreenPoint(entrance);
  ASSERT_TRUE(now.x < 0 || now.x > 540 || now.y < 0 || now.y > 960)
      << "the lane is off screen: " << now.x << "," << now.y;
  ASSERT_TRUE(ArrowShown());
  engine::UiPlacement at;
  ASSERT_TRUE(engine::UiSystem::Current()->Locate(*Arrow(), at));
  const glm::vec2 c = at.screenCenter();
  EXPECT_TRUE(c.x >= 0 && c.x <= 540 && c.y >= 0 && c.y <= 960) << "on screen";
  EXPECT_EQ(c.x > 270, now.x > 270) << "on the lane's side of the screen";
  // Its head (up in its own frame) points toward the lane.
  const glm::vec2 up = at.ToScreen(at.rect.center() + glm::vec2(0, 1)) - c;
  const glm::vec2 toward = glm::vec2(now.x, now.y) - c;
  EXPECT_GT(glm::dot(glm::normalize(up), glm::normalize(toward)), 0.9f)
      << "points " << up.x << "," << up.y << " for a lane toward " << toward.x << "," << toward.y;
  const engine::Color colour = Arrow()->GetComponent<engine::Image>()->color;
  EXPECT_GT(colour.b, colour.r) << "the blue of lane 0";

  Teleport(*player, entrance - glm::vec3(0, 0, 3));
  rt.RunFrames(10);
  EXPECT_FALSE(ArrowShown()) << "the lane is in view again";
}

// Pushing into a bot's crossing stops the player as before, and now says why; the player's own
// crossing takes it on without a word.
TEST_F(LaneFeedback, PushingIntoAnotherRacersLaneSaysNotYours) {
  StartRace();
  rt.Frame();
  ASSERT_TRUE(Reaction());
  ASSERT_FALSE(Reaction()->showing());
  rt.RunFor(1.2f);  // the bots' decks have left the player's ground
  const glm::vec3 foreign = Crossing(0, 1)->transform()->position();
  Teleport(*player, foreign - glm::vec3(0, 0, 1.2f));
  Steer(0, 1);
  rt.RunFor(0.6f);
  EXPECT_TRUE(Reaction()->showing()) << "a silent stop at another racer's crossing";
  EXPECT_LT(player->transform()->position().z, foreign.z + 0.3f) << "the deck is still not the player's";
  Steer(0, 0);
  rt.RunFor(NotYourLane().seconds + 0.2f);
  EXPECT_FALSE(Reaction()->showing()) << "gone once the player stops pushing";

  const glm::vec3 own = Crossing(0, 0)->transform()->position();
  GiveBall(*player, 4);
  Teleport(*player, own - glm::vec3(0, 0, 1.2f));
  Steer(0, 1);
  rt.RunFor(0.6f);
  Steer(0, 0);
  EXPECT_FALSE(Reaction()->showing()) << "nothing said on the player's own lane";
}

}  // namespace
}  // namespace kelvora::test
