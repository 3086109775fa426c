#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

const glm::vec3 kDown(0, -1, 0);

TEST_F(PhysicsTest, DownwardRayFindsABoxAndFollowsItsScale) {
  BoxCollider* deck = Box("Deck", {0, 0, 0}, {2, 0.2f, 2});
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.5f, 10, 0.5f}, kDown, hit));
  EXPECT_EQ(hit.collider.get(), deck);
  EXPECT_EQ(hit.transform.get(), deck->transform());
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
  EXPECT_NEAR(hit.distance, 9.9f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast({0, 10, 3}, kDown)) << "beyond the deck's far edge";

  // The deck grows along z and thickens; its collider grows with it.
  deck->transform()->setLocalScale({1, 2, 4});
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({0, 10, 3}, kDown, hit));
  EXPECT_EQ(hit.collider.get(), deck);
  EXPECT_NEAR(hit.point.y, 0.2f, 1e-5f);
  EXPECT_FALSE(Physics::Raycast({0, 10, 4.5f}, kDown));

  // Moved by its transform between steps: the ray already sees the new place.
  deck->transform()->setPosition({0, -3, 0});
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
  EXPECT_NEAR(hit.point.y, -2.8f, 1e-5f);
}

TEST_F(PhysicsTest, RaysPassThroughTriggersAndMaskedLayers) {
  BoxCollider* ground = Box("Ground", {0, 0, 0}, {4, 1, 4});
  ground->gameObject()->setLayer(Layers::NameToLayer("Ground"));
  Box("Pickup", {0, 2, 0}, {1, 1, 1}, /*trigger=*/true);
  BoxCollider* bot = Box("Bot", {0, 4, 0}, {1, 1, 1});
  bot->gameObject()->setLayer(Layers::NameToLayer("Bot"));
  Frames(1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
  EXPECT_EQ(hit.collider.get(), bot) << "the nearest solid collider";

  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit, Physics::Infinity, Layers::GetMask({"Ground"})));
  EXPECT_EQ(hit.collider.get(), ground) << "the bot's layer is masked, the trigger never hit";
  EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);

  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, hit, Physics::Infinity, Layers::GetMask({"Water"})));
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, kDown, hit, 5.0f)) << "the bot's top is 5.5 away";
}

struct RayCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;
  float maxDistance;
  const char* expected;  // name of the object hit, "" for none
};

class RayCases : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, HitTheNearestColliderOutsideTheOrigin) {
  Box("Box", {0, 0, 0}, {2, 2, 2});
  Ball("Ball", {5, 0, 0}, 1);
  auto* capsule = Object("Capsule", {-5, 0, 0})->AddComponent<CapsuleCollider>();
  capsule->direction = 2;  // lying along z, 3 m long
  capsule->height = 3;
  Frames(1);
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
  EXPECT_EQ(found ? hit.collider->gameObject()->name() : std::string(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, RayCases,
    ::testing::Values(RayCase{"AlongX", {-10, 0, 0}, {1, 0, 0}, Physics::Infinity, "Capsule"},
                      RayCase{"FromBetweenBoxAndBall", {3, 0, 0}, {1, 0, 0}, Physics::Infinity, "Ball"},
                      RayCase{"UnnormalisedDirection", {3, 0, 0}, {-7, 0, 0}, Physics::Infinity, "Box"},
                      RayCase{"OriginInsideTheBoxSkipsIt", {0, 0, 0}, {-1, 0, 0}, Physics::Infinity, "Capsule"},
                      RayCase{"CapsuleEndCap", {-5, 0, 10}, {0, 0, -1}, 8.6f, "Capsule"},
                      RayCase{"JustShortOfTheCap", {-5, 0, 10}, {0, 0, -1}, 8.4f, ""},
                      RayCase{"ZeroDirection", {0, 5, 0}, {0, 0, 0}, Physics::Infinity, ""},
                      RayCase{"Upward", {0, 5, 0}, {0, 1, 0}, Physics::Infinity, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RayHitsABodysColliderAndNamesTheBody) {
  GameObject* car = Object("Car", {0, 0, 0});
  Rigidbody* body = Body(car, /*gravity=*/false);
  BoxCollider* hull = Box("Hull", {0, 0, 0}, {2, 1, 4}, false, car->transform());
  car->transform()->setPosition({3, 0, 0});  // child follows
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({3, 10, 1}, kDown, hit));
  EXPECT_EQ(hit.collider.get(), hull);
  EXPECT_EQ(hit.rigidbody.get(), body);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
}

TEST(ScreenPointToRay, ThroughTheCentreAndCornersOfTheView) {
  CameraView camera;
  camera.position = {1, 2, 3};
  camera.rotation = EulerToQuat({0, 90, 0});  // looking along +x
  camera.fovY = 90;
  camera.aspect = 0.5f;
  camera.near = 0.5f;
  const glm::vec2 screen(540, 1080);

  const Ray centre = ScreenPointToRay(camera, screen * 0.5f, screen);
  EXPECT_NEAR(glm::length(centre.direction - glm::vec3(1, 0, 0)), 0, 1e-6f);
  EXPECT_NEAR(glm::length(centre.origin - glm::vec3(1.5f, 2, 3)), 0, 1e-6f) << "on the near plane";

  // Top-left pixel (y down): up and to the camera's left. With a 90° vertical view the edge is
  // 45° up; sideways tan = aspect · tan 45° = 0.5. Turned to face +x, the camera's right is -z,
  // so its left is +z.
  ASSERT_NEAR(glm::length(camera.rotation * glm::vec3(1, 0, 0) - glm::vec3(0, 0, -1)), 0, 1e-6f);
  const Ray corner = ScreenPointToRay(camera, {0, 0}, screen);
  const glm::vec3 expected = glm::normalize(glm::vec3(1, 1, 0.5f));
  EXPECT_NEAR(glm::length(corner.direction - expected), 0, 1e-6f);
}

}  // namespace

TEST_F(PhysicsTest, RaysBetweenStepsSeeCollidersCarriedByAMovedParent) {
  GameObject* lift = Object("Lift", {0, 0, 0});
  Box("Floor", {0, 0, 0}, {2, 0.2f, 2}, false, lift->transform());
  Box("Wall", {20, 0, 0}, {1, 4, 1});  // stays put
  Frames(1);
  RaycastHit hit;
  for (float y : {1.0f, 2.5f, -1.0f}) {  // several moves and rays inside one frame
    lift->transform()->setPosition({0, y, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.point.y, y + 0.1f, 1e-5f);
  }
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, kDown, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
}

// A ray that only asks whether something is hit takes shortcuts: the collider it hit last is
// tried first, and a ray that plainly crosses a box's face answers without Bullet's cast. Its
// answer must be the full cast's, at edges, corners, ends and origins inside too.
TEST_F(PhysicsTest, HitOrNotRaysAgreeWithTheFullCastEverywhere) {
  BoxCollider* deck = Box("Deck", {0, 0, 0}, {4, 0.5f, 6});
  deck->transform()->setRotation(EulerToQuat({0, 30, 0}));
  BoxCollider* ramp = Box("Ramp", {6, 1, 0}, {2, 0.3f, 2});
  ramp->transform()->setRotation(EulerToQuat({25, 0, 10}));
  Ball("Ball", {-6, 0, 0}, 1);
  BoxCollider* masked = Box("Bot", {0, 3, 0}, {1, 1, 1});
  masked->gameObject()->setLayer(Layers::NameToLayer("Bot"));
  Frames(1);
  const uint32_t ground = ~Layers::GetMask({"Bot"});

  int checked = 0, hits = 0;
  auto agree = [&](const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t mask) {
    RaycastHit hit;
    const bool full = Physics::Raycast(origin, direction, hit, maxDistance, mask);
    // Twice: the second time the remembered collider answers first.
    for (int repeat = 0; repeat < 2; ++repeat)
      ASSERT_EQ(Physics::Raycast(origin, direction, maxDistance, mask), full)
          << "origin (" << origin.x << ", " << origin.y << ", " << origin.z << ") direction (" << direction.x << ", "
          << direction.y << ", " << direction.z << ") max " << maxDistance << " mask " << mask;
    ++checked;
    hits += full;
  };
  // Across every edge of the turned deck, the tilted ramp and the ball, finer near the edges;
  // from above, from inside, and with rays that end just short of or just past a face.
  // (Bullet rounds a box's edges by its collision margin, 4 cm.)
  const float offsets[] = {-0.06f, -0.042f, -0.039f, -0.01f, -0.0015f, -0.0005f, 0, 0.0005f, 0.0015f, 0.01f};
  for (float x = -8; x <= 8; x += 0.5f)
    for (float z = -5; z <= 5; z += 0.5f)
      for (float dx : offsets) {
        agree({x + dx, 10, z}, {0, -1, 0}, 10, ground);
        agree({x + dx, 10, z}, {0, -1, 0}, Physics::Infinity, Layers::Everything);
      }
  const glm::vec3 deckCorner = deck->transform()->TransformPoint({2, 0.25f, 3});
  for (float dx : offsets)
    for (float dz : offsets) {
      agree(deckCorner + glm::vec3(dx, 5, dz), {0, -1, 0}, 10, ground);
      agree(deckCorner + glm::vec3(dx, 5, dz), {0.3f, -1, 0.2f}, 10, ground);
    }
  for (float reach : {9.74f, 9.749f, 9.7505f, 9.76f, 9.8f})  // the deck's top is 9.75 below
    agree({0, 10, 0}, {0, -1, 0}, reach, ground);
  agree({0, 0, 0}, {0, -1, 0}, 10, ground);  // from inside the deck
  agree({0, 0.2499f, 0}, {0, -1, 0}, 10, ground);
  agree({0, 0.2501f, 0}, {0, -1, 0}, 10, ground);
  agree({-20, 0, 0}, {1, 0, 0}, 100, ground);  // sideways through the ball and the deck

  // The remembered collider moves away, is switched off, or leaves the world: the ray still
  // sees what is there.
  agree({0, 10, 0}, {0, -1, 0}, 20, ground);
  deck->transform()->setPosition({30, 0, 0});
  agree({0, 10, 0}, {0, -1, 0}, 20, ground);
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, ground));
  deck->transform()->setPosition({0, 0, 0});
  agree({0, 10, 0}, {0, -1, 0}, 20, ground);
  deck->setEnabled(false);
  agree({0, 10, 0}, {0, -1, 0}, 20, ground);
  deck->setEnabled(true);
  agree({0, 10, 0}, {0, -1, 0}, 20, ground);
  world().DestroyImmediate(deck->gameObject());
  agree({0, 10, 0}, {0, -1, 0}, 20, ground);
  EXPECT_GT(hits, checked / 10);
  EXPECT_LT(hits, checked);
}
