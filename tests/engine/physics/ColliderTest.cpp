/*
 * Checks that colliders built from templates or code end up in the physics world with the right
 * shape, and that they follow their objects. Most checks cast a ray straight down from y = 10 and
 * compare the height it hits with the top worked out from position, centre and size. Field and
 * transform edits are followed by Frames so that a physics step picks them up before the ray is
 * cast, whereas deactivating or destroying an object shows at once.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

const glm::vec3 kDown(0, -1, 0);

// The body sits on the root and the three colliders on children, one of each shape, so loading
// this also tests the link from a child collider to its parent's body.
constexpr const char* kKart = R"({
  "name": "Kart",
  "components": [
    {"type": "Rigidbody", "mass": 80, "isKinematic": true, "useGravity": false, "drag": 0.5,
     "constraints": {"freezeRotationX": true, "freezeRotationZ": true}}
  ],
  "children": [
    {"name": "Hull", "position": [0, 0.5, 0],
     "components": [{"type": "BoxCollider", "center": [0, 0.25, 0], "size": [1.5, 0.5, 3]}]},
    {"name": "Nose", "components": [{"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2}]},
    {"name": "Magnet", "components": [{"type": "SphereCollider", "radius": 4, "isTrigger": true}]}
  ]
})";

TEST_F(PhysicsTest, TemplatesSetColliderAndBodyFields) {
  const Template* kart = world().AddTemplate("Kart", kKart, "kart.json");
  ASSERT_NE(kart, nullptr);
  GameObject* go = world().Instantiate(*kart);
  auto* body = go->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 80);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->useGravity);
  EXPECT_EQ(body->drag, 0.5f);
  // The flags are given by position: the fourth and sixth are rotation about x and z, the two that
  // the template freezes.
  EXPECT_EQ(body->constraints, (RigidbodyConstraints{false, false, false, true, false, true}));

  auto* hull = go->transform()->Find("Hull")->gameObject()->GetComponent<BoxCollider>();
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->center, glm::vec3(0, 0.25f, 0));
  EXPECT_EQ(hull->size, glm::vec3(1.5f, 0.5f, 3));
  EXPECT_FALSE(hull->isTrigger);
  // Hull has no body of its own; the one found is on its parent.
  EXPECT_EQ(hull->attachedRigidbody(), body);
  auto* nose = go->transform()->Find("Nose")->gameObject()->GetComponent<CapsuleCollider>();
  ASSERT_NE(nose, nullptr);
  EXPECT_EQ(nose->direction, 2);
  EXPECT_EQ(nose->height, 1.2f);
  auto* magnet = go->transform()->Find("Magnet")->gameObject()->GetComponent<SphereCollider>();
  ASSERT_NE(magnet, nullptr);
  EXPECT_TRUE(magnet->isTrigger);
  EXPECT_EQ(magnet->radius, 4);

  // The instance is in the world (the prototype never is): the hull's top is at 0.5 + 0.5.
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
  // The trigger sphere reaches up to y = 4, above the hull, yet the ray reports the hull: this
  // form of Raycast passes through triggers.
  EXPECT_EQ(hit.collider.get(), hull);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
  EXPECT_EQ(physics().stats().colliders, 3);
  EXPECT_EQ(physics().stats().bodies, 1);
}

// One faulty field value, with the warning it must cause and the shape that must result.
struct BadCase {
  // Becomes part of the test's name, so it must be unique and use only characters that gtest
  // allows there.
  const char* name;
  std::function<Collider*(PhysicsTest&, GameObject*)> make;
  const char* message;  // part of the warning
  float expectedTop;    // where a downward ray meets the collider at the origin
};

class BadFieldValues : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {
 public:
  GameObject* Make(const char* name) { return Object(name, {0, 0, 0}); }
};

TEST_P(BadFieldValues, AreReportedOnceAndReplacedBySoundValues) {
  // The capture must exist before the component is made and stepped, or an early warning would be
  // missed.
  Log::Capture capture;
  GameObject* go = Make("Piece");
  GetParam().make(*this, go);
  // Several steps run so that a warning repeated on each step would show up in the count below.
  Frames(3);
  EXPECT_TRUE(capture.contains(GetParam().message)) << capture.text();
  EXPECT_TRUE(capture.contains("'Piece'")) << "names the object";
  // If the message is missing, this is npos and first + 1 wraps to 0. The second search then also
  // finds nothing, so it is the contains check above that fails.
  size_t first = capture.text().find(GetParam().message);
  EXPECT_EQ(capture.text().find(GetParam().message, first + 1), std::string::npos) << "only once";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, kDown, hit));
  EXPECT_NEAR(hit.point.y, GetParam().expectedTop, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Collider, BadFieldValues,
                         ::testing::Values(BadCase{"NegativeBoxSize",
                                                   [](PhysicsTest&, GameObject* go) -> Collider* {
                                                     auto* b = go->AddComponent<BoxCollider>();
                                                     // The expected top of 2.0 is half of 4: the negative
                                                     // height is replaced by its magnitude, not by a
                                                     // default size.
                                                     b->size = {2, -4, 2};
                                                     return b;
                                                   },
                                                   "BoxCollider on 'Piece': field 'size'", 2.0f},
                                           BadCase{"CapsuleDirectionOutOfRange",
                                                   [](PhysicsTest&, GameObject* go) -> Collider* {
                                                     auto* c = go->AddComponent<CapsuleCollider>();
                                                     // The expected top of 1.0 also rests on the
                                                     // capsule's default radius and height, which this
                                                     // case leaves alone.
                                                     c->direction = 5;
                                                     return c;
                                                   },
                                                   "field 'direction' 5 must be 0 (x), 1 (y) or 2 (z)", 1.0f},
                                           BadCase{"SphereRadiusNotANumber",
                                                   [](PhysicsTest&, GameObject* go) -> Collider* {
                                                     auto* s = go->AddComponent<SphereCollider>();
                                                     // NaN makes every ordered comparison false, so a
                                                     // plain check for radius <= 0 would let it through.
                                                     // The top of 0.5 is the radius that takes its place.
                                                     s->radius = std::nanf("");
                                                     return s;
                                                   },
                                                   "SphereCollider on 'Piece': field 'radius'", 0.5f},
                                           BadCase{"ZeroMass",
                                                   [](PhysicsTest&, GameObject* go) -> Collider* {
                                                     auto* b = go->AddComponent<BoxCollider>();
                                                     auto* body = go->AddComponent<Rigidbody>();
                                                     // The box itself is sound here, so 0.5 is simply
                                                     // half the default box's height; what this case
                                                     // tests is the warning.
                                                     body->mass = 0;
                                                     body->isKinematic = true;  // stays put for the ray
                                                     return b;
                                                   },
                                                   "Rigidbody on 'Piece': field 'mass' 0", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, CollidersFollowTheirObjectAndLeaveWithIt) {
  GameObject* platform = Object("Platform", {0, 0, 0});
  BoxCollider* top = Box("Top", {0, 0, 0}, {2, 1, 2}, false, platform->transform());
  top->transform()->setLocalPosition({0, 1, 0});
  Frames(1);
  RaycastHit hit;
  // The box still spans x from -1 to 1, so a ray at x = 5 misses. This shows that the later hit
  // comes from the move.
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, kDown, hit) == false);

  platform->transform()->setPosition({5, 0, 0});  // moving the parent carries the child's collider
  platform->transform()->setEulerAngles({0, 0, 0});
  Frames(1);
  ASSERT_TRUE(Physics::Raycast({5, 10, 0}, kDown, hit));
  EXPECT_EQ(hit.collider.get(), top);
  // Local height 1 plus half the box's height of 1 gives 1.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);

  platform->SetActive(false);
  // No frame runs between SetActive and the ray, so both leaving and returning must reach the
  // physics world immediately.
  EXPECT_FALSE(Physics::Raycast({5, 10, 0}, kDown, hit)) << "a deactivated object leaves the world";
  platform->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({5, 10, 0}, kDown, hit));
  // Raising the centre by 1 lifts the top from 1.5 to 2.5 while the transform stays where it is.
  top->center = {0, 1, 0};
  Frames(1);  // field changes apply at the next step
  EXPECT_TRUE(Physics::Raycast({5, 10, 0}, kDown, hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-5f) << "field changes apply too";
  // Only the parent is destroyed by name; the collider count of 0 shows that the child's collider
  // went with it.
  world().DestroyImmediate(platform);
  EXPECT_FALSE(Physics::Raycast({5, 10, 0}, kDown, hit));
  EXPECT_EQ(physics().stats().colliders, 0);
}

}  // namespace
