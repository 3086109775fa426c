#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"

#include "game/racers/SnowHitManager.h"

#include "tests/game/animals/IslandLifeFixture.h"

namespace kelvora::test {
namespace {

// A chunk's spot for a direction on the unit sphere: on the ball's surface, and never below the
// ball's centre: a point below is mirrored through the centre's height, same horizontal place.
struct ChunkCase {
  const char* name;
  glm::vec3 direction;
  glm::vec3 expected;  // for a ball centred at (1, 2, 3) with radius 0.5
};

class ChunkSpot : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkSpot, StaysOnTheUpperHalf) {
  const glm::vec3 centre(1, 2, 3);
  const glm::vec3 p = SnowHitManager::ChunkPosition(centre, 0.5f, glm::normalize(GetParam().direction));
  EXPECT_NEAR(p.x, GetParam().expected.x, 1e-5f);
  EXPECT_NEAR(p.y, GetParam().expected.y, 1e-5f);
  EXPECT_NEAR(p.z, GetParam().expected.z, 1e-5f);
  EXPECT_GE(p.y, centre.y);
  EXPECT_NEAR(glm::distance(p, centre), 0.5f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChunkSpot,
                         ::testing::Values(ChunkCase{"Above", {0, 1, 0}, {1, 2.5f, 3}},
                                           ChunkCase{"Below", {0, -1, 0}, {1, 2.5f, 3}},
                                           ChunkCase{"BelowAside", {0.6f, -0.8f, 0}, {1.3f, 2.4f, 3}},
                                           ChunkCase{"Level", {0, 0, 1}, {1, 2, 3.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The spray on a racer of the shipped scene: only a ball bigger than 2 that is rolling throws
// snow, in bursts of 2 to 4 chunks on its upper half, each gone after a second.
struct SprayCase {
  const char* name;
  float ball;
  bool rolling;
  bool sprays;
};

class Spray : public IslandLife, public ::testing::WithParamInterface<SprayCase> {
 protected:
  std::vector<engine::GameObject*> Chunks() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : rt.world().roots(1))
      if (root->activeSelf() && root->name().find("SnowHit") != std::string::npos) out.push_back(root);
    return out;
  }
};

TEST_P(Spray, ThrowsSnowOnlyOffABigRollingBall) {
  const SprayCase& c = GetParam();
  AIPlayer& racer = *bots[1];
  GiveBall(racer, c.ball);
  if (c.rolling)
    racer.SnowBallBonce();
  else
    racer.SnowballPause();
  rt.RunFrames(1);
  ASSERT_EQ(racer._isBounce, c.rolling);

  size_t seen = 0;
  std::vector<engine::GameObject*> counted;
  SnowHitManager* spray = racer.GetComponent<SnowHitManager>();
  for (int frame = 0; frame < 60; ++frame) {
    rt.Frame();
    const std::vector<engine::GameObject*> chunks = Chunks();
    for (engine::GameObject* chunk : chunks) {
      if (std::find(counted.begin(), counted.end(), chunk) != counted.end()) continue;
      counted.push_back(chunk);
      ++seen;
      const glm::vec3 centre = spray->transRoot->position();
      const float radius = glm::distance(spray->transNeo->position(), centre);
      EXPECT_GE(chunk->transform()->position().y, centre.y - 1e-4f);
      EXPECT_NEAR(glm::distance(chunk->transform()->position(), centre), radius, 1e-3f);
      const float scale = chunk->transform()->localScale().x;
      EXPECT_GE(scale, 0.7f);
      EXPECT_LE(scale, 1.25f);
    }
  }
  if (!c.sprays) {
    EXPECT_EQ(seen, 0u);
    return;
  }
  // A burst every 0.3 s or so (0.25 s apart plus its own 0.05 to 0.1 s), 2 to 4 chunks each.
  EXPECT_GE(seen, 2u * 3);
  EXPECT_LE(seen, 4u * 4);
  EXPECT_NEAR(glm::distance(spray->transNeo->position(), spray->transRoot->position()), 0.15f * c.ball, 1e-3f)
      << "the spray's radius is the ball's";
  racer.SnowballPause();
  rt.RunFor(SnowHitManager::kChunkLife + 0.1);
  EXPECT_TRUE(Chunks().empty()) << "each chunk goes after a second";
}

INSTANTIATE_TEST_SUITE_P(Cases, Spray,
                         ::testing::Values(SprayCase{"SizeTwoRolling", 2, true, false},
                                           SprayCase{"JustOverTwoRolling", 2.1f, true, true},
                                           SprayCase{"JustOverTwoStill", 2.1f, false, false},
                                           SprayCase{"BigRolling", 7, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora::test
