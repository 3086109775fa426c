/*
 * Checks how rigid bodies move under gravity, forces, frozen axes, kinematic control and edits to
 * their transforms, how compound shapes rest, and that a seeded run repeats exactly. The fixture
 * tests build their objects, run whole frames and compare poses and velocities; as one frame holds
 * one step, frame counts translate directly into simulated time. The parameterised suites run one
 * test over a table of cases, and the determinism test drives a fixture by hand so that it can
 * compare whole runs.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Must equal the fixture's fixedFrameSeconds of 1/50; the expected drops and distances are
// computed from it.
constexpr float kStep = 0.02f;

TEST_F(PhysicsTest, BallFallsOntoBoxAndRests) {
  Box("Floor", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
  SphereCollider* ball = Ball("Ball", {0.3f, 5, -0.2f}, 0.5f);
  Rigidbody* body = Body(ball->gameObject());

  // With n = 20 the sum n(n+1)/2 is 210, so the drop is 9.81 · 0.0004 · 210 ≈ 0.82 m. The ball is
  // then near y = 4.18, still in free fall, so no contact disturbs the formula.
  Frames(20);
  // One step of 0.02 s a frame; after n steps of semi-implicit Euler the drop is g·dt²·n(n+1)/2.
  EXPECT_NEAR(ball->transform()->position().y, 5 - 9.81f * kStep * kStep * 210, 1e-4f) << "falls under gravity";
  // That makes 200 frames, or 4 s. The 4 m fall takes about 0.9 s, which leaves the rest for
  // settling with the centre one radius above the floor: 0.5 + 0.5 = 1.
  Frames(180);
  const glm::vec3 p = ball->transform()->position();
  EXPECT_NEAR(p.y, 1.0f, 0.02f) << "rests on the floor's top face";
  EXPECT_NEAR(p.x, 0.3f, 1e-3f);
  EXPECT_NEAR(p.z, -0.2f, 1e-3f);
  EXPECT_LT(glm::length(body->velocity), 0.05f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  glm::vec3 input;
  float mass;
  glm::vec3 expected;  // velocity after one step, gravity off
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, GiveTheExpectedVelocity) {
  const ForceCase& c = GetParam();
  SphereCollider* ball = Ball("Ball", {0, 10, 0}, 0.5f);
  Rigidbody* body = Body(ball->gameObject(), /*gravity=*/false);
  body->mass = c.mass;
  // A frame without any force comes first, so the velocity measured later can only come from the
  // AddForce call.
  Frames(1);
  ASSERT_EQ(body->velocity, glm::vec3(0));
  const glm::vec3 before = ball->transform()->position();

  body->AddForce(c.input, c.mode);
  Frames(1);
  EXPECT_NEAR(body->velocity.x, c.expected.x, 1e-5f);
  EXPECT_NEAR(body->velocity.y, c.expected.y, 1e-5f);
  EXPECT_NEAR(body->velocity.z, c.expected.z, 1e-5f);
  const glm::vec3 moved = ball->transform()->position() - before;
  EXPECT_NEAR(glm::length(moved - c.expected * kStep), 0.0f, 1e-5f) << "and moves by v·dt";

  Frames(1);  // nothing pending: the velocity stays
  EXPECT_NEAR(glm::length(body->velocity - c.expected), 0.0f, 1e-5f);
}

// Impulse divides by mass: (4, 0, -2) / 2 = (2, 0, -1). VelocityChange ignores the mass of 5.
// Force acts for one step and divides by mass: 50 / 2 · 0.02 = 0.5. Acceleration also lasts one
// step but ignores the mass of 7: 10 · 0.02 = 0.2.
INSTANTIATE_TEST_SUITE_P(
    Rigidbody, ForceModes,
    ::testing::Values(ForceCase{"Impulse", ForceMode::Impulse, {4, 0, -2}, 2, {2, 0, -1}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, {0, 3, 0}, 5, {0, 3, 0}},
                      ForceCase{"Force", ForceMode::Force, {50, 0, 0}, 2, {0.5f, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {0, 0, 10}, 7, {0, 0, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
  SphereCollider* ball = Ball("Ball", {0, 10, 0}, 0.5f);
  Rigidbody* body = Body(ball->gameObject());
  body->constraints.freezePositionY = true;
  body->velocity = {1, 5, 0};
  Frames(10);
  const glm::vec3 p = ball->transform()->position();
  // Compared exactly, since a frozen axis must not pick up even a rounding error. The free x axis
  // still covers 10 · 0.02 s · 1 m/s = 0.2 m.
  EXPECT_EQ(p.y, 10.0f) << "neither gravity nor the set velocity moves a frozen axis";
  EXPECT_NEAR(p.x, 10 * kStep * 1, 1e-4f);
  EXPECT_EQ(body->velocity.y, 0.0f);
}

TEST_F(PhysicsTest, BodySwitchedToKinematicAndBackKeepsItsPose) {
  BoxCollider* crate = Box("Crate", {1, 20, 2}, {1, 1, 1});
  crate->transform()->setEulerAngles({0, 30, 10});
  Rigidbody* body = Body(crate->gameObject());
  body->angularVelocity = {0, 90, 0};
  Frames(10);  // falling and turning

  body->isKinematic = true;
  // One frame lets the switch take effect before the pose is recorded; the next 25 frames must
  // then reproduce that pose exactly.
  Frames(1);
  const glm::vec3 heldPosition = crate->transform()->position();
  const glm::quat heldRotation = crate->transform()->rotation();
  Frames(25);
  EXPECT_EQ(crate->transform()->position(), heldPosition) << "a kinematic body does not fall";
  EXPECT_EQ(crate->transform()->rotation(), heldRotation);
  EXPECT_EQ(body->velocity, glm::vec3(0));

  body->isKinematic = false;
  Frames(1);
  const glm::vec3 p = crate->transform()->position();
  EXPECT_EQ(p.x, heldPosition.x);
  EXPECT_EQ(p.z, heldPosition.z);
  // A single step from rest drops only 9.81 · 0.0004 ≈ 0.004 m. Any fall speed left over from
  // before the switch would show up as a much larger drop.
  EXPECT_NEAR(p.y, heldPosition.y - 9.81f * kStep * kStep, 1e-4f) << "falls again from rest";
  const glm::quat q = crate->transform()->rotation();
  // q and -q describe the same rotation, so the dot product is compared by its absolute value.
  EXPECT_NEAR(std::abs(glm::dot(q, heldRotation)), 1.0f, 1e-6f) << "same orientation, at rest";
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Box("Floor", {0, 0, 0}, {40, 1, 40});
  BoxCollider* pusher = Box("Pusher", {-3, 1.5f, 0}, {1, 2, 4});
  Rigidbody* kinematic = Body(pusher->gameObject());
  kinematic->isKinematic = true;
  SphereCollider* ball = Ball("Ball", {0, 1, 0}, 0.5f);
  Body(ball->gameObject());
  Frames(10);
  // Fifty moves of 0.1 m take the pusher from x = -3 to 2. Its front face, half a metre ahead of
  // its centre, ends at 2.5, so the ball's centre must lie beyond that.
  for (int i = 0; i < 50; ++i) {  // 5 m/s toward +x
    pusher->transform()->Translate({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(pusher->transform()->position().y, 1.5f, 1e-6f);
  EXPECT_GT(ball->transform()->position().x, 2.5f) << "the ball was pushed ahead of it";
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformIsHonouredAtTheNextStep) {
  SphereCollider* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  Rigidbody* body = Body(ball->gameObject(), /*gravity=*/false);
  body->velocity = {2, 0, 0};
  Frames(5);
  // The new place replaces the 0.2 m travelled so far, and the next step adds 2 · 0.02 = 0.04 m to
  // it, so x ends at 10.04.
  ball->transform()->setPosition({10, 3, 0});  // a step or tween from game code
  Frames(1);
  EXPECT_NEAR(ball->transform()->position().x, 10 + 2 * kStep, 1e-5f);
  EXPECT_NEAR(ball->transform()->position().y, 3.0f, 1e-6f);
  EXPECT_NEAR(body->velocity.x, 2.0f, 1e-6f) << "velocity kept";
}

// Colliders on children that have no body of their own make the body's shape.
struct CompoundCase {
  const char* name;
  std::vector<glm::vec3> childOffsets;  // unit boxes below the body's object
};

class CompoundBodies : public PhysicsTest, public ::testing::WithParamInterface<CompoundCase> {};

TEST_P(CompoundBodies, RestOnTheirLowestCollider) {
  Box("Floor", {0, 0, 0}, {20, 1, 20});  // top at 0.5
  GameObject* cart = Object("Cart", {0, 6, 0});
  // Box places a part in world space, so the offset is applied again as a local position: {0, -1,
  // 0} under a cart at y = 6 puts the part at world y = 5.
  for (size_t i = 0; i < GetParam().childOffsets.size(); ++i)
    Box("Part" + std::to_string(i), GetParam().childOffsets[i], {1, 1, 1}, false, cart->transform())
        ->transform()
        ->setLocalPosition(GetParam().childOffsets[i]);
  Rigidbody* body = Body(cart);
  // Without rotation the cart cannot tip over, so its resting height depends on the parts' offsets
  // alone.
  body->constraints = RigidbodyConstraints::FreezeRotation();
  Frames(200);
  // Every part's bottom is 1.5 below the cart's origin: 0.5 + 1.5.
  EXPECT_NEAR(cart->transform()->position().y, 2.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody, CompoundBodies,
                         ::testing::Values(CompoundCase{"OneChild", {{0, -1, 0}}},
                                           CompoundCase{"TwoChildren", {{-1, -1, 0}, {1, -1, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Positions of a few tumbling bodies, frame after frame, hashed bit for bit (x, y, z only).
uint64_t TrajectoryHash(uint64_t seed) {
  // A fixture made by hand rather than by gtest, so that the seed can be passed in and each run
  // gets a new runtime. The empty TestBody is there because the base class declares it pure
  // virtual.
  struct Run : PhysicsTest {
    explicit Run(uint64_t s) : PhysicsTest(s) {}
    void TestBody() override {}
    uint64_t Go() {
      // The tilt makes the bodies slide and tumble instead of landing flat.
      Box("Floor", {0, 0, 0}, {30, 1, 30})->transform()->setEulerAngles({4, 0, 3});
      std::vector<Transform*> movers;
      for (int i = 0; i < 6; ++i) {
        // The seed reaches the trajectories through these random draws. Heights one metre apart
        // keep the bodies from overlapping at the start.
        const glm::vec3 p(rt.random().Range(-3.0f, 3.0f), 2.0f + float(i), rt.random().Range(-3.0f, 3.0f));
        Collider* c = i % 2 ? static_cast<Collider*>(Ball("B" + std::to_string(i), p, 0.4f))
                            : static_cast<Collider*>(Box("C" + std::to_string(i), p, {0.8f, 0.5f, 1.2f}));
        Body(c->gameObject())->angularVelocity = {rt.random().Range(-90.0f, 90.0f), 0, 0};
        movers.push_back(c->transform());
      }
      uint64_t h = 1469598103934665603ull;
      for (int f = 0; f < 150; ++f) {
        Frames(1);
        for (Transform* t : movers) {
          const glm::vec3 p = t->position();
          uint32_t bits[3];
          // Copies the raw float bits, so even a difference in the last bit goes into the hash,
          // where a tolerance would hide it.
          std::memcpy(bits, &p, sizeof bits);
          // Multiplying after each xor makes the result depend on the order of the values as well
          // as on the values themselves.
          for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
        }
      }
      return h;
    }
  };
  return Run(seed).Go();
}

TEST(PhysicsDeterminism, SameSeedGivesIdenticalTrajectories) {
  const uint64_t first = TrajectoryHash(7);
  EXPECT_EQ(TrajectoryHash(7), first);
  EXPECT_NE(TrajectoryHash(8), first) << "the hash does see the trajectories";
}

}  // namespace
