#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
      << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}
}  // namespace

TEST(EulerTest, ConventionTable) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},   // a positive yaw turns +z toward +x
      {{0, -90, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}},  // a positive pitch looks down
      {{0, 180, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) ExpectNear(EulerToQuat(c.euler) * glm::vec3(0, 0, 1), c.forward);
}

TEST(EulerTest, ReadBackIsInZeroTo360) {
  const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 270, 0}, {45, 450, 15}, {350, 5, 359}};
  for (const glm::vec3& e : cases) {
    const glm::vec3 back = QuatToEuler(EulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
    const glm::quat a = EulerToQuat(e), b = EulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
  }
}

TEST(TransformTest, ParentingWithAndWithoutKeepingTheWorldPose) {
  Runtime rt{{.headless = true}};
  World& w = rt.world();
  Transform* parent = w.CreateObject("P")->transform();
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  parent->setLocalScale({2, 2, 2});
  Transform* a = w.CreateObject("A")->transform();
  a->setPosition({10, 0, 2});
  a->SetParent(parent, true);
  ExpectNear(a->position(), {10, 0, 2});
  ExpectNear(a->lossyScale(), {1, 1, 1});
  Transform* b = w.CreateObject("B")->transform();
  b->setLocalPosition({0, 0, 1});
  b->SetParent(parent, false);
  ExpectNear(b->position(), {12, 0, 0});  // one forward step of the turned, doubled parent
  parent->setPosition({0, 0, 0});
  ExpectNear(b->position(), {2, 0, 0});
  EXPECT_EQ(parent->childCount(), 2);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), b);
  b->SetParent(nullptr);
  ExpectNear(b->position(), {2, 0, 0});
  EXPECT_EQ(parent->childCount(), 1);
}

TEST(TransformTest, VersionChangesWhenAnAncestorMoves) {
  Runtime rt{{.headless = true}};
  Transform* root = rt.world().CreateObject("R")->transform();
  Transform* leaf = rt.world().CreateObject("L", root)->transform();
  const uint32_t before = leaf->version();
  root->setLocalPosition({1, 0, 0});
  EXPECT_NE(leaf->version(), before);
  ExpectNear(leaf->position(), {1, 0, 0});
}

// The combined setters give the very values of the single ones (physics and the traces rely on
// the same bits), and posing a part where it already is changes nothing below it.
TEST(TransformTest, CombinedSettersMatchTheSingleOnesAndSkipNoChange) {
  Runtime rt{{.headless = true}};
  World& w = rt.world();
  Transform* parent = w.CreateObject("P")->transform();
  parent->setPosition({3, 1, -2});
  parent->setEulerAngles({10, 75, 0});
  parent->setLocalScale({2, 0.5f, 2});
  Transform* single = w.CreateObject("S", parent)->transform();
  Transform* combined = w.CreateObject("C", parent)->transform();
  const glm::vec3 p{1, 2, 3};
  const glm::quat q = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f));
  single->setPosition(p);
  single->setRotation(q);
  combined->SetPositionAndRotation(p, q);
  EXPECT_EQ(combined->localPosition(), single->localPosition());
  EXPECT_EQ(combined->localRotation(), single->localRotation());

  Transform* leaf = w.CreateObject("L", combined)->transform();
  const glm::vec3 s{1, 2, 1};
  combined->setLocalPose({0, 1, 0}, q, s);
  EXPECT_EQ(combined->localPosition(), glm::vec3(0, 1, 0));
  EXPECT_EQ(combined->localScale(), s);
  const uint32_t leafBefore = leaf->version();
  combined->setLocalPose({0, 1, 0}, q, s);
  EXPECT_EQ(leaf->version(), leafBefore);
  combined->setLocalPose({0, 1.5f, 0}, q, s);
  EXPECT_NE(leaf->version(), leafBefore);
}

// A child's world rotation is kept between changes: it must be the chain's product, to the
// bit, after every kind of change above it (a move, a re-parenting, a clone's fresh transform).
TEST(TransformTest, KeptWorldRotationFollowsEveryChangeAbove) {
  Runtime rt{{.headless = true}};
  World& w = rt.world();
  Transform* a = w.CreateObject("A")->transform();
  Transform* b = w.CreateObject("B")->transform();
  Transform* mid = w.CreateObject("M", a)->transform();
  Transform* leaf = w.CreateObject("L", mid)->transform();
  a->setEulerAngles({0, 40, 0});
  b->setEulerAngles({20, 0, 5});
  mid->setLocalEulerAngles({10, 0, 0});
  leaf->setLocalEulerAngles({0, 0, 30});
  auto chain = [](const Transform* t) {
    std::vector<const Transform*> up;
    for (; t; t = t->parent()) up.push_back(t);
    glm::quat q = up.back()->localRotation();
    for (size_t i = up.size() - 1; i-- > 0;) q = glm::normalize(q * up[i]->localRotation());
    return q;
  };
  EXPECT_EQ(leaf->rotation(), chain(leaf));
  a->setEulerAngles({0, 95, 0});  // read before, changed above
  EXPECT_EQ(leaf->rotation(), chain(leaf));
  mid->setLocalPose(mid->localPosition(), EulerToQuat({0, 15, 0}), glm::vec3(1));
  EXPECT_EQ(leaf->rotation(), chain(leaf));
  mid->SetParent(b, /*keepWorld=*/false);
  EXPECT_EQ(leaf->rotation(), chain(leaf));
  b->SetPositionAndRotation({1, 2, 3}, EulerToQuat({0, 0, 60}));
  EXPECT_EQ(leaf->rotation(), chain(leaf));
  GameObject* copy = w.Instantiate(*mid->gameObject(), a);
  EXPECT_EQ(copy->transform()->GetChild(0)->rotation(), chain(copy->transform()->GetChild(0)));
}

// Marking a hierarchy dirty stops at transforms already marked since anything below them was
// looked at. Whatever is read in between, a later change above must still show in the version
// and the world values of everything below: a new child, a re-parented one, one read through
// its version only, one read through its world position only.
TEST(TransformTest, EveryChangeAboveShowsBelowWhateverWasReadInBetween) {
  Runtime rt{{.headless = true}};
  World& w = rt.world();
  Transform* root = w.CreateObject("Root")->transform();
  Transform* mid = w.CreateObject("Mid", root)->transform();
  Transform* leaf = w.CreateObject("Leaf", mid)->transform();
  Transform* other = w.CreateObject("Other")->transform();
  float x = 0;
  auto move = [&] {
    x += 1;
    root->setLocalPosition({x, 0, 0});
  };
  move();
  move();  // twice with nothing read: the second stops at the root
  uint32_t seen = leaf->version();
  move();
  EXPECT_NE(leaf->version(), seen);
  ExpectNear(leaf->position(), {x, 0, 0});

  move();
  ExpectNear(mid->position(), {x, 0, 0});  // a world value read in the middle, not the version
  seen = leaf->version();
  move();
  EXPECT_NE(leaf->version(), seen);

  move();
  Transform* late = w.CreateObject("Late", mid)->transform();  // a child of fresh transforms
  seen = late->version();                                      // the version alone: nothing above gets computed
  move();
  EXPECT_NE(late->version(), seen);
  ExpectNear(late->position(), {x, 0, 0});

  move();
  leaf->SetParent(other, /*keepWorld=*/false);
  seen = leaf->version();
  other->setLocalPosition({0, 5, 0});
  EXPECT_NE(leaf->version(), seen);
  ExpectNear(leaf->position(), {0, 5, 0});
  leaf->SetParent(mid, /*keepWorld=*/false);
  move();
  ExpectNear(leaf->position(), {x, 0, 0});
}
