/*
 * Checks that a resting body falls asleep, what wakes it and what leaves it asleep. SetUp drops a
 * crate on a floor and requires it to be sleeping, so the tests start from a sleeper and measure
 * against its recorded rest position. The Wakes suite applies one action per case and then looks
 * for movement; the other tests cover contacts, a falling ball and triggers around the sleeper.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// A box resting on a floor: boxes do not roll, so it settles and sleeps within a few seconds.
class SleepTest : public PhysicsTest {
 protected:
  void SetUp() override {
    floor = Box("Floor", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
    crate = Box("Crate", {0, 1.5f, 0}, {1, 1, 1});
    body = Body(crate->gameObject());
    Frames(250);  // 5 s: falls, settles, sleeps
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a sleeping
    // crate.
    ASSERT_TRUE(body->IsSleeping()) << "a body at rest sleeps";
    ASSERT_EQ(physics().stats().sleepingBodies, 1);
    rest = crate->transform()->position();
    ASSERT_NEAR(rest.y, 1.0f, 0.02f);
  }
  BoxCollider* floor = nullptr;
  BoxCollider* crate = nullptr;
  Rigidbody* body = nullptr;
  glm::vec3 rest{0};
};

TEST_F(SleepTest, StaysPutAndKeepsItsRestingContact) {
  // Attached after the crate has settled, so the landing is not in the log.
  ContactLog* contacts = Log(crate->gameObject());
  Frames(100);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(crate->transform()->position(), rest) << "a sleeper is not moved";
  EXPECT_EQ(contacts->Count("CollisionExit"), 0) << "its contact with the floor goes on";
  EXPECT_EQ(physics().stats().touchingContactPairs, 1);
}

// Each way the world can pull the ground away or push the body wakes it, and it moves.
struct WakeCase {
  const char* name;
  void (*act)(BoxCollider* floor, Rigidbody* body);
  // A negative value merely limits a rise: -1 accepts an end height up to 1 m above rest, for the
  // cases that push the body sideways.
  float expectedDrop;  // at least this far below its resting height after a second
};

class Wakes : public SleepTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(Wakes, AndTheBodyMoves) {
  GetParam().act(floor, body);
  // With nothing below it the crate falls 9.81 · 0.0004 · 1275 ≈ 5 m in these 50 steps, well past
  // the 3 m asked of the cases that lose their support.
  Frames(50);
  EXPECT_FALSE(body->IsSleeping());
  const glm::vec3 p = crate->transform()->position();
  EXPECT_GT(glm::length(p - rest), 0.1f);
  EXPECT_LT(p.y, rest.y - GetParam().expectedDrop);
}

INSTANTIATE_TEST_SUITE_P(
    Sleep, Wakes,
    ::testing::Values(WakeCase{"FloorMovedDown",
                               [](BoxCollider* f, Rigidbody*) {
                                 // The floor's top goes from 0.5 to -1.5, so the crate lands 2 m
                                 // lower; 1.5 leaves a margin.
                                 f->transform()->setPosition({0, -2, 0});
                               },
                               1.5f},
                      WakeCase{"FloorDisabled", [](BoxCollider* f, Rigidbody*) { f->setEnabled(false); }, 3},
                      WakeCase{"FloorDestroyed",
                               [](BoxCollider* f, Rigidbody*) { World::Current()->DestroyImmediate(f->gameObject()); },
                               3},
                      WakeCase{"VelocitySet",
                               [](BoxCollider*, Rigidbody* b) {
                                 b->velocity = {3, 0, 0};
                               },
                               -1},
                      WakeCase{"Pushed",
                               [](BoxCollider*, Rigidbody* b) {
                                 b->AddForce({0, 0, 2}, ForceMode::VelocityChange);
                               },
                               -1},
                      WakeCase{"Teleported",
                               [](BoxCollider*, Rigidbody* b) {
                                 // The floor ends at x = 5, so at x = 8 the crate has nothing
                                 // under it.
                                 b->transform()->setPosition({8, 1, 0});
                               },
                               3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SleepTest, ABodyFallingOnItWakesIt) {
  // The ball's underside starts at 3.7, 2.2 m above the crate's top at 1.5, and arrives after
  // about 0.67 s. The 40 frames last 0.8 s, so the check comes soon after the hit, before the
  // crate could settle again.
  SphereCollider* ball = Ball("Ball", {0.2f, 4, 0}, 0.3f);
  Body(ball->gameObject());
  Frames(40);
  EXPECT_FALSE(body->IsSleeping()) << "struck by a falling ball";
}

TEST_F(SleepTest, TriggersStillSeeIt) {
  // A trigger moved over the sleeping crate enters it; moved away, it leaves. The crate sleeps on.
  BoxCollider* zone = Box("Zone", {5, 1.2f, 0}, {1, 1, 1}, /*trigger=*/true);
  ContactLog* zoneLog = Log(zone->gameObject());
  Frames(2);
  // At this height the zone's bottom is at 0.7, above the floor's top at 0.5, so the crate is all
  // it can enter.
  zone->transform()->setPosition({0, 1.2f, 0});
  Frames(2);
  EXPECT_EQ(zoneLog->Lines(), (std::vector<std::string>{"TriggerEnter Crate"}));
  Frames(20);
  EXPECT_EQ(zoneLog->Count("TriggerExit"), 0) << "a sleeper inside stays inside";
  zone->transform()->setPosition({-5, 1.2f, 0});
  Frames(2);
  EXPECT_EQ(zoneLog->Lines(), (std::vector<std::string>{"TriggerEnter Crate", "TriggerExit Crate"}));
  EXPECT_TRUE(body->IsSleeping());
}

}  // namespace
