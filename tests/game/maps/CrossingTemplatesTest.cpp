/*
 * Checks that the crossing templates in the real BridgeData registry carry the data that map
 * building and play depend on. SetUp loads the registry for each test and keeps a pointer to the
 * component on its prototype, so both tests inspect prototypes directly and lay out no map. One
 * test walks the kinds by number and checks each template's parts; the other compares the x2 kinds
 * with their base kinds through Length.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

#include "game/maps/BridgeData.h"

#include "tests/game/maps/MapFixture.h"

namespace kelvora::test {
namespace {

class CrossingTemplates : public MapFixture {
 protected:
  const BridgeData* registry = nullptr;
  void SetUp() override {
    MapFixture::SetUp();
    const engine::Template* t = world().LoadTemplate("registries/BridgeData");
    ASSERT_NE(t, nullptr);
    registry = t->prototype()->GetComponent<BridgeData>();
    ASSERT_NE(registry, nullptr);
  }
  // Length along +z from the crossing's origin to its end.
  float Length(BridgeType type) {
    // Nothing is checked on the way, so the kind must have a template with a Bridge and a set
    // endPos; EveryKindHasACompleteTemplate asserts exactly these.
    const Bridge* b = registry->GetBridge(type)->prototype()->GetComponent<Bridge>();
    return b->endPos->transform()->localPosition().z;
  }
};

// Every kind has a template, registered once, that carries what the map builder and the
// crossings read: the kind itself, the end, the deck with its collider, the lane-colour parts
// and the trigger volume the racer enters.
TEST_F(CrossingTemplates, EveryKindHasACompleteTemplate) {
  const int ground = engine::Layers::NameToLayer("Ground");
  // Walking the numeric values means a kind added to the enum and counted in kBridgeTypeCount is
  // checked without a change here. Pointers that later lines dereference use ASSERT, which ends
  // the whole test at the first incomplete kind, while the EXPECT checks let the loop go on.
  for (int v = 0; v < kBridgeTypeCount; ++v) {
    const BridgeType type = BridgeType(v);
    SCOPED_TRACE(BridgeTypeName(type));
    const engine::Template* t = registry->GetBridge(type);
    ASSERT_NE(t, nullptr);
    const Bridge* bridge = t->prototype()->GetComponent<Bridge>();
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->type, type);
    ASSERT_TRUE(bridge->endPos);
    EXPECT_GT(bridge->endPos->transform()->localPosition().z, 1);
    ASSERT_TRUE(bridge->objLand);
    EXPECT_EQ(bridge->objLand->layer(), ground) << "the player's ground probe sees the deck";
    // GetChild(0) below needs at least one child. Both objLand and this first child must be on the
    // Ground layer.
    ASSERT_GT(bridge->objLand->transform()->childCount(), 0);
    engine::GameObject* deck = bridge->objLand->transform()->GetChild(0)->gameObject();
    EXPECT_NE(deck->GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(deck->layer(), ground);
    EXPECT_FALSE(bridge->meshColor.empty());
    for (const auto& part : bridge->meshColor) EXPECT_TRUE(part);
    const engine::Collider* volume = t->prototype()->GetComponent<engine::Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    if (IsConnectorType(type)) {
      EXPECT_GT(bridge->maxEnergy, 0) << "snow-filled kinds cost snow";
    }
  }
  // Ridden crossings are recognised by the tag of their volume.
  EXPECT_TRUE(registry->GetBridge(BridgeType::Ice_Bridge)->prototype()->CompareTag("IceBridge"));
  EXPECT_TRUE(registry->GetBridge(BridgeType::Elevator)->prototype()->CompareTag("Elevator"));
  EXPECT_TRUE(registry->GetBridge(BridgeType::Ray)->prototype()->CompareTag("Ray"));
}

TEST_F(CrossingTemplates, DoubleKindsAreTwiceTheirBase) {
  const std::pair<BridgeType, BridgeType> pairs[] = {{BridgeType::Normal_x2, BridgeType::Normal},
                                                     {BridgeType::Ice_x2, BridgeType::Ice},
                                                     {BridgeType::Ice_Auto_x2, BridgeType::Ice_Auto}};
  for (const auto& [twice, base] : pairs) {
    // Length and maxEnergy must both double, so the energy per metre stays that of the base kind.
    EXPECT_FLOAT_EQ(Length(twice), 2 * Length(base)) << BridgeTypeName(twice);
    const Bridge* a = registry->GetBridge(twice)->prototype()->GetComponent<Bridge>();
    const Bridge* b = registry->GetBridge(base)->prototype()->GetComponent<Bridge>();
    EXPECT_FLOAT_EQ(a->maxEnergy, 2 * b->maxEnergy) << BridgeTypeName(twice);
  }
}

}  // namespace
}  // namespace kelvora::test
