#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

using Lines = std::vector<std::string>;

// A ball body crossing a 2 m trigger box along x at 5 m/s, gravity off.
struct Crossing {
  BoxCollider* zone;
  SphereCollider* ball;
  Rigidbody* body;
  ContactLog* zoneLog;
  ContactLog* ballLog;
};

class TriggerTest : public PhysicsTest {
 protected:
  Crossing Cross(float startX = -4) {
    Crossing c;
    c.zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
    c.ball = Ball("Ball", {startX, 0, 0}, 0.5f);
    c.body = Body(c.ball->gameObject(), /*gravity=*/false);
    c.body->velocity = {5, 0, 0};
    c.zoneLog = Log(c.zone->gameObject());
    c.ballLog = Log(c.ball->gameObject());
    return c;
  }
};

TEST_F(TriggerTest, BodyEnteringAndLeavingGetsOneEnterAndOneExitOnBothSides) {
  Crossing c = Cross();
  Frames(100);  // 10 m: through and out
  EXPECT_EQ(c.zoneLog->Lines(), (Lines{"TriggerEnter Ball", "TriggerExit Ball"}));
  EXPECT_EQ(c.ballLog->Lines(), (Lines{"TriggerEnter Zone", "TriggerExit Zone"}));

  // Exact to the step: the enter comes in the first step where the sphere touches the box
  // (x + 0.5 >= -1), the exit in the first where it is clear of it (x - 0.5 > 1).
  const float enterX = c.ballLog->entries[0].position.x;
  const float exitX = c.ballLog->entries[1].position.x;
  const float step = 5 * 0.02f;
  EXPECT_GE(enterX + 0.5f, -1.0f);
  EXPECT_LT(enterX - step + 0.5f, -1.0f);
  EXPECT_GT(exitX - 0.5f, 1.0f);
  EXPECT_LE(exitX - step - 0.5f, 1.0f + 1e-4f);
  EXPECT_EQ(c.zoneLog->entries[0].frame, c.ballLog->entries[0].frame) << "both sides the same step";
}

TEST_F(TriggerTest, TriggerCarriedByAnObjectWithoutBodyEntersAStaticTrigger) {
  BoxCollider* zone = Box("ScoreZone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  GameObject* carrier = Object("Carrier", {-4, 0, 0});
  carrier->AddComponent<BoxCollider>();  // its own solid: never enters the volume it carries
  SphereCollider* volume = Ball("Volume", {0, 0, 0}, 0.5f, /*trigger=*/true, carrier->transform());
  volume->transform()->setLocalPosition({0, 0, 0});
  // A static trigger overlapping a static solid from the start: neither moved nor has a body,
  // so nothing is reported for that pair.
  BoxCollider* rock = Box("Rock", {0, 0, 1.2f}, {1, 1, 1});
  ContactLog* rockLog = Log(rock->gameObject());
  ContactLog* zoneLog = Log(zone->gameObject());
  ContactLog* volumeLog = Log(volume->gameObject());
  ContactLog* carrierLog = Log(carrier);

  for (int i = 0; i < 80; ++i) {  // carried 8 m along x by its transform
    carrier->transform()->Translate({0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(zoneLog->Lines(),
            (Lines{"TriggerEnter Carrier", "TriggerEnter Volume", "TriggerExit Carrier", "TriggerExit Volume"}));
  EXPECT_EQ(volumeLog->Lines(), (Lines{"TriggerEnter ScoreZone", "TriggerExit ScoreZone"}));
  EXPECT_EQ(carrierLog->Lines(), (Lines{"TriggerEnter ScoreZone", "TriggerExit ScoreZone"}));
  EXPECT_EQ(rockLog->Lines(), (Lines{}));
}

TEST_F(TriggerTest, EventsAlsoReachTheObjectOfTheBodyOnAnAncestor) {
  Box("Floor", {0, -1, 0}, {40, 1, 40});  // top at -0.5
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  GameObject* car = Object("Car", {-4, 1.5f, 0});
  Rigidbody* body = Body(car);
  body->constraints = RigidbodyConstraints::FreezeRotation();
  BoxCollider* hull = Box("Hull", {0, 0, 0}, {1, 1, 1}, false, car->transform());
  hull->transform()->setLocalPosition({0, -0.5f, 0});
  ContactLog* carLog = Log(car);
  ContactLog* hullLog = Log(hull->gameObject());
  ContactLog* zoneLog = Log(zone->gameObject());

  Frames(40);  // lands on the floor
  EXPECT_EQ(hullLog->Lines(), (Lines{"CollisionEnter Floor"}));
  EXPECT_EQ(carLog->Lines(), (Lines{"CollisionEnter Floor"}));
  const Collision& landing = carLog->entries[0].collision;
  EXPECT_EQ(landing.thisCollider, hull);
  EXPECT_GT(landing.contactCount, 0);
  EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor toward the car";
  EXPECT_LT(landing.relativeVelocity.y, 0.0f) << "the car was coming down";

  body->velocity = {10, 0, 0};  // slides through the zone, slowed by friction
  Frames(60);
  EXPECT_EQ(hullLog->Count("TriggerEnter", "Zone"), 1);
  EXPECT_EQ(carLog->Count("TriggerEnter", "Zone"), 1);
  EXPECT_EQ(carLog->Count("TriggerExit", "Zone"), 1);
  EXPECT_EQ(zoneLog->Lines(), (Lines{"TriggerEnter Hull", "TriggerExit Hull"}));
  EXPECT_EQ(carLog->Count("CollisionExit"), 0) << "it kept sliding on the floor";
}

TEST_F(PhysicsTest, BallLandingOnABoxCollidesOnceAndExitsWhenTheBoxGoes) {
  BoxCollider* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
  SphereCollider* ball = Ball("Ball", {0, 3, 0}, 0.5f);
  Body(ball->gameObject());
  ContactLog* ballLog = Log(ball->gameObject());
  ContactLog* floorLog = Log(floor->gameObject());
  Frames(150);
  EXPECT_EQ(ballLog->Lines(), (Lines{"CollisionEnter Floor"}));
  EXPECT_EQ(floorLog->Lines(), (Lines{"CollisionEnter Ball"}));
  const Collision& fromFloor = floorLog->entries[0].collision;
  EXPECT_NEAR(fromFloor.contacts[0].normal.y, -1.0f, 1e-3f) << "from the ball toward the floor";
  EXPECT_GT(fromFloor.relativeVelocity.y, 0.0f);
  EXPECT_NE(fromFloor.rigidbody, nullptr);

  floor->transform()->setPosition({0, -20, 0});  // the floor moves away under the ball
  Frames(10);
  EXPECT_EQ(ballLog->Lines(), (Lines{"CollisionEnter Floor", "CollisionExit Floor"}));
  EXPECT_EQ(floorLog->Lines(), (Lines{"CollisionEnter Ball", "CollisionExit Ball"}));
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeitherCollideNorTrigger) {
  const int ground = Layers::NameToLayer("Ground");
  const int player = Layers::NameToLayer("Player");
  const int bot = Layers::NameToLayer("Bot");
  BoxCollider* floor = Box("Floor", {0, 0, 0}, {10, 1, 10});
  floor->gameObject()->setLayer(ground);
  Box("Zone", {0, 3, 0}, {4, 1, 4}, /*trigger=*/true)->gameObject()->setLayer(ground);
  SphereCollider* resting = Ball("Resting", {3, 1, 0}, 0.5f);
  resting->gameObject()->setLayer(bot);
  Body(resting->gameObject());
  ContactLog* restingLog = Log(resting->gameObject());
  Frames(20);
  ASSERT_EQ(restingLog->Lines(), (Lines{"CollisionEnter Floor"}));

  Physics::IgnoreLayerCollision(player, ground);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ground, player));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(bot, ground));
  SphereCollider* falling = Ball("Falling", {0, 6, 0}, 0.5f);
  falling->gameObject()->setLayer(player);
  Body(falling->gameObject());
  ContactLog* fallingLog = Log(falling->gameObject());
  Frames(80);
  EXPECT_LT(falling->transform()->position().y, -2.0f) << "through the zone and the floor";
  EXPECT_EQ(fallingLog->Lines(), (Lines{}));

  // Set while two bodies touch: the contact ends, the resting ball drops through.
  Physics::IgnoreLayerCollision(bot, ground);
  Frames(60);
  EXPECT_LT(resting->transform()->position().y, -2.0f);
  EXPECT_EQ(restingLog->Lines(), (Lines{"CollisionEnter Floor", "CollisionExit Floor"}));
}

// Taking a collider out of the world while it is inside a trigger sends no exit, to either side.
struct LeaveCase {
  const char* name;
  std::function<void(Crossing&, engine::World&)> leave;
};

class LeavingTheWorld : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheWorld, SendsNoExit) {
  Crossing c = Cross(-1.2f);
  Frames(5);
  ASSERT_EQ(c.zoneLog->Count("TriggerEnter"), 1);
  c.body->velocity = glm::vec3(0);  // stays inside
  Frames(2);
  const Ref<ContactLog> ballLog = c.ballLog;
  const Ref<ContactLog> zoneLog = c.zoneLog;
  GetParam().leave(c, world());
  Frames(40);
  if (zoneLog) {
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
  }
  if (ballLog) {
    EXPECT_EQ(ballLog->Count("TriggerExit"), 0);
  }
  EXPECT_EQ(physics().stats().touchingTriggerPairs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Trigger, LeavingTheWorld,
    ::testing::Values(
        LeaveCase{"DisableBallCollider", [](Crossing& c, World&) { c.ball->setEnabled(false); }},
        LeaveCase{"DisableZoneCollider", [](Crossing& c, World&) { c.zone->setEnabled(false); }},
        LeaveCase{"DeactivateBall", [](Crossing& c, World&) { c.ball->gameObject()->SetActive(false); }},
        LeaveCase{"DestroyBallAtEndOfFrame", [](Crossing& c, World& w) { w.Destroy(c.ball->gameObject()); }},
        LeaveCase{"DestroyZoneAtOnce", [](Crossing& c, World& w) { w.DestroyImmediate(c.zone->gameObject()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, HandlersMayDestroyDeactivateOrAddWhileEventsAreDelivered) {
  // Three balls reach two overlapping zones in the same step. The first zone destroys each ball
  // it meets at once; its other handlers deactivate the second zone's twin and add a collider.
  BoxCollider* first = Box("First", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  BoxCollider* second = Box("Second", {0, 0, 0.2f}, {2, 2, 2}, /*trigger=*/true);
  BoxCollider* third = Box("Third", {0, 0, -0.2f}, {2, 2, 2}, /*trigger=*/true);
  ContactLog* firstLog = Log(first->gameObject());
  ContactLog* secondLog = Log(second->gameObject());
  ContactLog* thirdLog = Log(third->gameObject());
  std::vector<ContactLog*> ballLogs;
  for (int i = 0; i < 3; ++i) {
    SphereCollider* ball = Ball("Ball" + std::to_string(i), {-2.0f, 0, -0.9f + 0.9f * float(i)}, 0.4f);
    Body(ball->gameObject(), false)->velocity = {5, 0, 0};
    ballLogs.push_back(Log(ball->gameObject()));
  }
  int added = 0;
  firstLog->onTriggerEnter = [&](Collider* other) {
    world().DestroyImmediate(other->gameObject());
    third->gameObject()->SetActive(false);
    first->gameObject()->AddComponent<SphereCollider>()->isTrigger = true;
    ++added;
  };
  Frames(30);
  EXPECT_EQ(firstLog->Count("TriggerEnter"), 3);
  EXPECT_EQ(added, 3);
  // The zones made after First come later in the order: their balls were gone by then.
  EXPECT_EQ(secondLog->Count("TriggerEnter"), 0);
  EXPECT_EQ(thirdLog->Count("TriggerEnter"), 0);
  EXPECT_EQ(physics().stats().touchingTriggerPairs, 0);
}

// Counts the trigger enters its object gets; sits after ContactLog on the ball.
struct EnterCounter : Component {
  int enters = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
};
ENGINE_COMPONENT(EnterCounter);

TEST_F(TriggerTest, HandlerDeactivatingItsOwnObjectEndsItsEventsSilently) {
  Crossing c = Cross(-1.6f);
  c.ballLog->onTriggerEnter = [&](Collider*) { c.ball->gameObject()->SetActive(false); };
  auto* counter = c.ball->gameObject()->AddComponent<EnterCounter>();
  Frames(20);
  EXPECT_EQ(c.ballLog->Lines(), (Lines{"TriggerEnter Zone"}));
  EXPECT_EQ(counter->enters, 0) << "the ball left the world in the middle of the event";
  EXPECT_EQ(c.zoneLog->Lines(), (Lines{"TriggerEnter Ball"})) << "and no exit follows";
}

}  // namespace

// A trigger pair that plainly overlaps (a centre deep in a box, two balls' centres well within
// their radii) is told so without the exact test; near the surface the exact test decides. The
// answer is the geometry's either way, wherever the moved ball is put.
TEST_F(PhysicsTest, TriggerOverlapFollowsTheGeometryDeepInsideAndAtTheSurface) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  zone->transform()->setRotation(EulerToQuat({0, 30, 0}));
  SphereCollider* ball = Ball("Ball", {-10, 0, 0}, 0.5f, /*trigger=*/true);
  Ball("Other", {10, 20, 0}, 0.5f, /*trigger=*/true);
  ContactLog* log = Log(ball->gameObject());
  Frames(1);
  auto inside = [&](const std::string& name) {
    bool in = false;
    for (const auto& e : log->entries)
      if (e.other == name) in = e.what == "TriggerEnter";
    return in;
  };
  // Along the zone's local x: its face at 1, the ball's reach 0.5.
  const glm::vec3 across = zone->transform()->TransformDirection({1, 0, 0});
  for (float x : {0.0f, 0.4f, 1.2f, 1.49f, 1.51f, 2.0f, 0.1f, 1.45f, 3.0f}) {
    ball->transform()->setPosition(across * x);
    Frames(1);
    EXPECT_EQ(inside("Zone"), x < 1.5f) << "ball centre " << x << " from the zone's centre";
  }
  // Two balls of 0.5: touching below 1 m between centres.
  for (float d : {0.2f, 0.98f, 1.02f, 0.5f, 2.0f}) {
    ball->transform()->setPosition({10 + d, 20, 0});
    Frames(1);
    EXPECT_EQ(inside("Other"), d < 1.0f) << "centres " << d << " apart";
  }
}
