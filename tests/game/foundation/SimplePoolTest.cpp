/*
 * Exercises SimplePool: Spawn takes a waiting instance or makes a numbered one, and Despawn
 * deactivates it and puts it back. Pools are reached through static calls, so the tests also cover
 * what happens to them when a scene is unloaded and when a whole world is replaced. Copies of live
 * objects, objects no pool made and missing templates are covered as well.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"

#include "game/foundation/PoolMember.h"
#include "game/foundation/SimplePool.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

// Counts activations, so a test sees that a reused instance keeps its state.
class FoundationPoolProbe : public engine::Component {
 public:
  // Goes up with each activation: an instance spawned, despawned and spawned again reads 2, where
  // a fresh copy would read 1.
  int enables = 0;
  void OnEnable() override { ++enables; }
};
ENGINE_COMPONENT(FoundationPoolProbe);

class FoundationSimplePool : public FoundationFixture {
 protected:
  const engine::Template* coin = nullptr;
  void SetUp() override {
    coin = world().AddTemplate("Coin", R"({"name": "Coin", "components": [{"type": "FoundationPoolProbe"}]})",
                               "test Coin");
    // A fatal failure in SetUp keeps the test body from running with a null template.
    ASSERT_NE(coin, nullptr);
  }
};

glm::quat Yaw(float degrees) { return engine::EulerToQuat({0, degrees, 0}); }

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this accepts a
// difference of about half a degree.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// Instances of a template kept in a folder are named after the object, not its path: a '/' in
// the name would make the instance unreachable by object path.
TEST_F(FoundationSimplePool, InstancesOfAFolderedTemplateAreFoundByPath) {
  const engine::Template* smoke = world().AddTemplate("fx/Smoke", R"({"name": "Smoke"})", "test fx/Smoke");
  ASSERT_NE(smoke, nullptr);
  engine::GameObject* puff = SimplePool::Spawn(smoke, {}, Yaw(0));
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->name(), "Smoke (1)");
  EXPECT_EQ(world().Find("Smoke (1)"), puff);
}

TEST_F(FoundationSimplePool, DespawnThenSpawnReturnsTheSameObjectActiveAtTheNewPose) {
  engine::GameObject* first = SimplePool::Spawn(coin, {1, 2, 3}, Yaw(30));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Coin (1)");
  EXPECT_TRUE(first->activeSelf());
  EXPECT_NE(first->GetComponent<PoolMember>(), nullptr);
  EXPECT_TRUE(Near(first->transform()->position(), {1, 2, 3}));

  SimplePool::Despawn(first);
  EXPECT_FALSE(first->activeSelf());
  // Lets a frame end, so an instance that was queued for destruction instead of kept would be gone
  // by now.
  rt.Frame();

  engine::GameObject* again = SimplePool::Spawn(coin, {-4, 0, 9}, Yaw(120));
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->name(), "Coin (1)");
  EXPECT_TRUE(Near(again->transform()->position(), {-4, 0, 9}));
  EXPECT_TRUE(Near(again->transform()->rotation(), Yaw(120)));
  EXPECT_EQ(again->GetComponent<FoundationPoolProbe>()->enables, 2);  // kept, not reset

  // With the stack empty a new instance is made.
  engine::GameObject* second = SimplePool::Spawn(coin, {}, Yaw(0));
  EXPECT_NE(second, first);
  EXPECT_EQ(second->name(), "Coin (2)");
}

TEST_F(FoundationSimplePool, LastDespawnedComesBackFirst) {
  engine::GameObject* a = SimplePool::Spawn(coin, {}, Yaw(0));
  engine::GameObject* b = SimplePool::Spawn(coin, {}, Yaw(0));
  // The pool works as a stack: a goes in, then b on top, so b comes out first.
  SimplePool::Despawn(a);
  SimplePool::Despawn(b);
  EXPECT_EQ(SimplePool::Spawn(coin, {}, Yaw(0)), b);
  EXPECT_EQ(SimplePool::Spawn(coin, {}, Yaw(0)), a);
}

TEST_F(FoundationSimplePool, NamingContinuesAfterTheSceneWithDespawnedInstancesIsUnloaded) {
  // Refs, not raw pointers, because the scene load destroys these objects and a Ref then tests
  // false.
  std::vector<engine::Ref<engine::GameObject>> old;
  for (int i = 0; i < 7; ++i) old.emplace_back(SimplePool::Spawn(coin, {float(i), 0, 0}, Yaw(0)));
  EXPECT_EQ(old.back()->name(), "Coin (7)");
  // Leaves three instances waiting in the pool and four active, so the unload takes both kinds.
  for (int i = 0; i < 3; ++i) SimplePool::Despawn(old[size_t(i)]);

  LoadScene("Main", "");
  for (auto& ref : old) EXPECT_FALSE(ref);

  engine::GameObject* fresh = SimplePool::Spawn(coin, {0, 1, 0}, Yaw(0));
  ASSERT_NE(fresh, nullptr);
  // The three waiting entries are dead and must be passed over, while the counter goes on from 7.
  EXPECT_EQ(fresh->name(), "Coin (8)");
  EXPECT_TRUE(fresh->activeInHierarchy());
  EXPECT_EQ(SimplePool::Spawn(coin, {}, Yaw(0))->name(), "Coin (9)");
}

TEST_F(FoundationSimplePool, DespawnOfAnObjectNoPoolMadeLogsAndDestroysIt) {
  engine::Ref<engine::GameObject> stray = world().CreateObject("Stray");
  engine::Log::Capture log;
  SimplePool::Despawn(stray);
  EXPECT_TRUE(log.contains("Object 'Stray' wasn't spawned from a pool. Destroying it instead.\n"));
  EXPECT_TRUE(stray);  // destroyed at the end of the frame, like any Destroy
  rt.Frame();
  EXPECT_FALSE(stray);
}

TEST_F(FoundationSimplePool, SpawnsCopiesOfALiveOriginalInAPoolOfItsOwn) {
  engine::GameObject* original = world().CreateObject("Spark");
  original->SetActive(false);  // a hidden original kept in the scene
  engine::GameObject* copy = SimplePool::Spawn(original, {0, 0, 5}, Yaw(0));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name(), "Spark (1)");
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(original->activeSelf());
  EXPECT_EQ(SimplePool::Spawn(coin, {}, Yaw(0))->name(), "Coin (1)");  // counters are per template

  SimplePool::Despawn(copy);
  // The pool is found by the original it copies, so the same original gives the despawned copy
  // back.
  EXPECT_EQ(SimplePool::Spawn(original, {}, Yaw(0)), copy);

  // Copying a pooled instance makes an instance of the copy's pool, not of the first one.
  engine::GameObject* copyOfCopy = SimplePool::Spawn(copy, {}, Yaw(0));
  // The name is built from the object being copied, here "Spark (1)", and the new pool starts its
  // own count at 1.
  EXPECT_EQ(copyOfCopy->name(), "Spark (1) (1)");
  SimplePool::Despawn(copyOfCopy);
  EXPECT_EQ(SimplePool::Spawn(copy, {}, Yaw(0)), copyOfCopy);
  EXPECT_NE(SimplePool::Spawn(original, {}, Yaw(0)), copyOfCopy);
}

TEST_F(FoundationSimplePool, EmptyTemplateSpawnsNothing) {
  engine::Log::Capture log;
  // The cast picks the template overload, as Spawn takes object pointers too.
  EXPECT_EQ(SimplePool::Spawn(static_cast<const engine::Template*>(nullptr), {}, Yaw(0)), nullptr);
  EXPECT_EQ(SimplePool::Spawn(engine::TemplateRef("NoSuchTemplate"), {}, Yaw(0)), nullptr);
  EXPECT_TRUE(log.contains("NoSuchTemplate"));
}

TEST(FoundationSimplePoolWorlds, ANewWorldStartsWithFreshPools) {
  // Declared outside the block so that it outlives the first runtime and can be seen to read false
  // afterwards.
  engine::Ref<engine::GameObject> fromFirstWorld;
  {
    engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
    const engine::Template* coin = rt.world().AddTemplate("Coin", R"({"name": "Coin"})", "test Coin");
    fromFirstWorld = SimplePool::Spawn(coin, {}, Yaw(0));
    SimplePool::Spawn(coin, {}, Yaw(0));
    // The first world ends with one instance waiting and one still active.
    SimplePool::Despawn(fromFirstWorld);
    // Two spawns of one template share one pool.
    EXPECT_EQ(SimplePool::PoolCount(), 1u);
  }
  engine::Runtime rt({.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()});
  EXPECT_EQ(SimplePool::PoolCount(), 0u);
  const engine::Template* coin = rt.world().AddTemplate("Coin", R"({"name": "Coin"})", "test Coin");
  engine::GameObject* spawned = SimplePool::Spawn(coin, {}, Yaw(0));
  ASSERT_NE(spawned, nullptr);
  // Numbering starts over with a new world, unlike after a scene load, where it continues.
  EXPECT_EQ(spawned->name(), "Coin (1)");
  EXPECT_FALSE(fromFirstWorld);
}

}  // namespace
}  // namespace kelvora::test
