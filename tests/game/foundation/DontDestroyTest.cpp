/*
 * Loads two scenes in a row and checks which objects of the first are still alive after the
 * second. The references are taken before the change, so each one reports by itself whether its
 * object was destroyed.
 */
#include "game/foundation/DontDestroy.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

using FoundationDontDestroy = FoundationFixture;

TEST_F(FoundationDontDestroy, ObjectAndItsChildrenSurviveASceneLoad) {
  LoadScene("A", R"({"name": "Holder", "components": [{"type": "DontDestroy"}],
                     "children": [{"name": "Child"}]},
                    {"name": "Plain"})");
  engine::Ref<engine::GameObject> holder = world().Find("Holder");
  engine::Ref<engine::GameObject> child = world().Find("Holder/Child");
  engine::Ref<engine::GameObject> plain = world().Find("Plain");
  ASSERT_TRUE(holder && child && plain);

  LoadScene("B", R"({"name": "Other"})");
  ASSERT_TRUE(holder);
  // The child has no DontDestroy component of its own and is kept through its parent.
  EXPECT_TRUE(child);
  EXPECT_EQ(holder->sceneIndex(), 0);
  EXPECT_FALSE(plain);
  EXPECT_TRUE(world().Find("Other"));
}

}  // namespace
}  // namespace kelvora::test
