/*
 * Checks which instance the static ins points to as managers come and go, and which of them
 * survive a scene load. Taking over ins does not stop the earlier manager, so the tests look at
 * ins and at the update counts separately.
 */
#include "game/foundation/SceneSingleton.h"

#include "tests/game/foundation/FoundationFixture.h"

namespace kelvora::test {
namespace {

// The class passes itself to its base, so ins has this type and needs no cast.
class FoundationProbeManager : public SceneSingleton<FoundationProbeManager> {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
// Registration lets the scene texts below create the component by its type name.
ENGINE_COMPONENT(FoundationProbeManager);

using FoundationSceneSingleton = FoundationFixture;

TEST_F(FoundationSceneSingleton, SecondInstanceTakesInsAndFirstKeepsRunning) {
  auto* first = world().CreateObject("First")->AddComponent<FoundationProbeManager>();
  EXPECT_EQ(FoundationProbeManager::ins.get(), first);
  auto* second = world().CreateObject("Second")->AddComponent<FoundationProbeManager>();
  EXPECT_EQ(FoundationProbeManager::ins.get(), second);

  rt.RunFrames(3);
  EXPECT_EQ(first->updates, 3);
  EXPECT_EQ(second->updates, 3);
  EXPECT_EQ(FoundationProbeManager::ins.get(), second);

  // ins is never handed back to the earlier instance: it reads false once its own is gone.
  world().DestroyImmediate(second->gameObject());
  EXPECT_FALSE(FoundationProbeManager::ins);
  rt.Frame();
  EXPECT_EQ(first->updates, 4);
}

TEST_F(FoundationSceneSingleton, IsDontDestroyKeepsTheObjectAcrossSceneLoads) {
  LoadScene("A", R"({"name": "Kept", "components": [{"type": "FoundationProbeManager", "isDontDestroy": true}]},
                    {"name": "Dropped", "components": [{"type": "FoundationProbeManager"}]})");
  engine::Ref<engine::GameObject> kept = world().Find("Kept");
  engine::Ref<engine::GameObject> dropped = world().Find("Dropped");
  ASSERT_TRUE(kept);
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(kept->GetComponent<FoundationProbeManager>()->isDontDestroy);
  // Both objects carry the component, and the one listed later in the scene holds ins.
  EXPECT_EQ(FoundationProbeManager::ins.get(), dropped->GetComponent<FoundationProbeManager>());

  LoadScene("B", "");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->sceneIndex(), 0);
  EXPECT_FALSE(dropped);
  // The kept instance is still alive at this point but does not take over.
  EXPECT_FALSE(FoundationProbeManager::ins);  // its instance went with the scene
}

}  // namespace
}  // namespace kelvora::test
