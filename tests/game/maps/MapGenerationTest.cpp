#include <gtest/gtest.h>
#include <map>
#include <set>

#include "engine/core/Log.h"

#include "game/maps/MapManager.h"

#include "tests/game/maps/MapFixture.h"

namespace kelvora::test {
namespace {

class MapGeneration : public MapFixture {
 protected:
  // A builder on bare one-object islands and crossings, for checks that run many layouts and
  // look only at the plan and the numbering.
  MapManager* NewBareBuilder() {
    if (!world().LoadTemplate("test/BareRegistry")) {
      world().AddTemplate("test/BareIsland",
                          R"({"name": "Island", "components": [{"type": "IsLandManager", "posEnd": "End"}],
          "children": [{"name": "End", "position": [0, 0, 10]}]})",
                          "test bare island");
      world().AddTemplate("test/BareArrow", R"({"name": "Arrow"})", "test bare arrow");
      std::string rows;
      for (int v = 0; v < kBridgeTypeCount; ++v) {
        const std::string name = std::string("test/Bare_") + BridgeTypeName(BridgeType(v));
        world().AddTemplate(name,
                            std::string(R"({"name": "Bridge", "components": [{"type": "Bridge", "bridgeType": )") +
                                std::to_string(v) +
                                R"(, "endPos": "End"}], "children": [{"name": "End", "position": [0, 0, 5]}]})",
                            "test bare crossing");
        rows += std::string(v ? "," : "") + R"({"type": )" + std::to_string(v) + R"(, "obj": ")" + name + R"("})";
      }
      world().AddTemplate("test/BareRegistry",
                          R"({"name": "Registry", "components": [{"type": "BridgeData", "data": [)" + rows + "]}]}",
                          "test bare registry");
    }
    MapManager* builder = world().CreateObject("Builder")->AddComponent<MapManager>();
    builder->objIsland = {engine::TemplateRef("test/BareIsland")};
    builder->objEndgame = engine::TemplateRef("test/BareIsland");
    builder->bridgeData = engine::TemplateRef("test/BareRegistry");
    builder->objArrow = engine::TemplateRef("test/BareArrow");
    builder->listMaterial = {"Lane_Blue", "Lane_Red", "Lane_Green", "Lane_Yellow"};
    return builder;
  }
};

bool IsFilled(BridgeType t) {
  return t == BridgeType::Normal || t == BridgeType::Ice || t == BridgeType::Normal_Stair || t == BridgeType::Lava;
}

// The grammar of generated plans, over many seeds: n islands (5 to 7) each followed by one
// crossing of kinds 0..5 or by a snow-filled crossing and then a slide or an elevator, then the
// end island.
TEST_F(MapGeneration, GeneratedPlansFollowTheGrammar) {
  std::set<int> islandCounts;
  std::set<BridgeType> kinds;
  std::set<BridgeType> beforeRidden;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    rt.random().Seed(seed);
    MapManager* live = NewBareBuilder();
    live->AutoGenMap();
    const std::vector<MapInfo>& plan = live->mapRegister;
    SCOPED_TRACE("seed " + std::to_string(seed));

    ASSERT_GE(plan.size(), 2u);
    EXPECT_EQ(plan.back().typeElement, MapElementType::EndGame);
    int islands = 0, crossings = 0;
    for (size_t i = 0; i + 1 < plan.size(); ++i) {
      const MapInfo& e = plan[i];
      if (e.typeElement == MapElementType::Island) {
        ++islands;
        // Each island is followed by one or two crossings, then an island or the end.
        ASSERT_EQ(plan[i + 1].typeElement, MapElementType::Bridge);
        EXPECT_NE(plan[i + 1].typeBridge, BridgeType::Ice_Bridge);
        EXPECT_NE(plan[i + 1].typeBridge, BridgeType::Elevator);
        continue;
      }
      ASSERT_EQ(e.typeElement, MapElementType::Bridge);
      ++crossings;
      kinds.insert(e.typeBridge);
      EXPECT_LE(int(e.typeBridge), 5) << "Ray, Ice_Auto and the x2 kinds are never drawn";
      if (e.typeBridge == BridgeType::Ice_Bridge || e.typeBridge == BridgeType::Elevator) {
        ASSERT_GT(i, 0u);
        ASSERT_EQ(plan[i - 1].typeElement, MapElementType::Bridge);
        EXPECT_TRUE(IsFilled(plan[i - 1].typeBridge));
        beforeRidden.insert(plan[i - 1].typeBridge);
        EXPECT_NE(plan[i + 1].typeElement, MapElementType::Bridge) << "a slide or elevator ends its gap";
      }
    }
    EXPECT_GE(islands, 5);
    EXPECT_LE(islands, 7);
    EXPECT_GE(crossings, 5);
    EXPECT_LE(crossings, 14);
    islandCounts.insert(islands);

    // Laid out: every plan island plus the end island, one connector gap per island.
    EXPECT_EQ(int(live->listIsland.size()), islands + 1);
    EXPECT_EQ(int(ConnectorManager::ins->connectorStage.size()), islands);
    EXPECT_TRUE(live->isGenerated());
    world().DestroyImmediate(live->gameObject());
  }
  EXPECT_EQ(islandCounts, (std::set<int>{5, 6, 7}));
  EXPECT_EQ(kinds.size(), 6u) << "every kind 0..5 occurs";
  EXPECT_EQ(beforeRidden,
            (std::set<BridgeType>{BridgeType::Normal, BridgeType::Ice, BridgeType::Normal_Stair, BridgeType::Lava}));
}

// Lane x by lane for both player slots, on the laid-out crossings as well as by formula.
TEST_F(MapGeneration, LanesStandWhereThePlayerSlotPutsThem) {
  const std::map<int, std::vector<float>> expected = {
      {1, {-2.25f, -6.75f, 2.25f, 6.75f}},
      {2, {2.25f, -2.25f, -6.75f, 6.75f}},
  };
  std::set<int> seen;
  for (uint64_t seed = 1; seed <= 40 && seen.size() < 2; ++seed) {
    rt.random().Seed(seed);
    MapManager* builder = NewBuilder("maps/Map_0");
    ASSERT_NE(builder, nullptr);
    builder->GenMap();
    const int slot = builder->randomPos;
    ASSERT_TRUE(slot == 1 || slot == 2);
    seen.insert(slot);
    const LaidMap map = Read(*builder);
    ASSERT_FALSE(map.crossings.empty());
    for (const auto& gap : map.crossings) {
      ASSERT_EQ(gap.size(), 4u);
      for (int lane = 0; lane < 4; ++lane) {
        EXPECT_FLOAT_EQ(builder->LaneX(lane), expected.at(slot)[size_t(lane)]);
        EXPECT_NEAR(gap[size_t(lane)]->transform()->position().x, expected.at(slot)[size_t(lane)], 1e-4f)
            << "randomPos " << slot << " lane " << lane;
        EXPECT_EQ(gap[size_t(lane)]->idCharacter, lane);
      }
    }
    world().DestroyImmediate(builder->gameObject());
  }
  EXPECT_EQ(seen.size(), 2u) << "both player slots were drawn";
}

// Every element starts where the previous one ended: the first island at (0, 0, -4.5), islands
// at x 0, each lane's crossing at its lane's x and the chain's height and depth.
TEST_F(MapGeneration, EachElementStartsAtThePreviousEnd) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    rt.random().Seed(seed);
    MapManager* builder = NewBuilder();
    builder->AutoGenMap();
    const LaidMap map = Read(*builder);
    glm::vec3 start = MapManager::kStartPosition;
    size_t island = 0, gap = 0;
    for (char element : map.order) {
      if (element == 'I') {
        engine::GameObject* go = map.islands[island++];
        EXPECT_TRUE(Near(go->transform()->position(), {0, start.y, start.z}));
        IsLandManager* m = go->GetComponent<IsLandManager>();
        if (island < map.islands.size()) {  // ordinary islands move the chain on
          ASSERT_TRUE(m->posEnd);
          start = m->posEnd->transform()->position();
        }
      } else {
        const auto& lanes = map.crossings[gap++];
        for (size_t i = 0; i < lanes.size(); ++i)
          EXPECT_TRUE(Near(lanes[i]->transform()->position(), {builder->LaneX(int(i)), start.y, start.z}));
        // All lanes of a gap have the same length, so the next element starts at any lane's end.
        for (Bridge* b : lanes)
          EXPECT_TRUE(Near(b->endPos->transform()->position() - b->transform()->position(),
                           lanes[0]->endPos->transform()->position() - lanes[0]->transform()->position()));
        start = lanes.back()->endPos->transform()->position();
      }
    }
    EXPECT_EQ(island, builder->listIsland.size());
    world().DestroyImmediate(builder->gameObject());
  }
}

// Names and stage numbers: island k is "step_k"; the crossings before it carry stepNext k and
// are named "Bridge_k_Player_<lane>"; in a gap with a snow-filled crossing and an elevator both
// share stepNext, and only the snow-filled one is registered.
TEST_F(MapGeneration, IslandsAndCrossingsAreNumberedByStage) {
  MapManager* builder = NewBuilder();
  builder->mapRegister = Plan({"I", "Normal", "I", "Ice", "Elevator", "I", "Lava", "Ice_Bridge", "E"});
  builder->GenMap();
  EXPECT_FALSE(builder->isGenerated());
  const LaidMap map = Read(*builder);
  ASSERT_EQ(map.order, "IBIBBIBBI");
  ASSERT_EQ(builder->listIsland.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(builder->listIsland[k]->gameObject()->name(), "step_" + std::to_string(k));
    EXPECT_EQ(builder->listIsland[k]->gameObject(), map.islands[k]);
  }
  const int stepOfGroup[] = {1, 2, 2, 3, 3};
  for (size_t g = 0; g < map.crossings.size(); ++g)
    for (size_t lane = 0; lane < map.crossings[g].size(); ++lane) {
      Bridge* b = map.crossings[g][lane];
      EXPECT_EQ(b->stepNext, stepOfGroup[g]);
      EXPECT_EQ(b->idCharacter, int(lane));
      EXPECT_EQ(b->gameObject()->name(),
                "Bridge_" + std::to_string(stepOfGroup[g]) + "_Player_" + std::to_string(lane));
    }
  const auto& stages = ConnectorManager::ins->connectorStage;
  ASSERT_EQ(stages.size(), 3u);
  const size_t connectorGroup[] = {0, 1, 3};
  for (size_t k = 0; k < 3; ++k)
    for (size_t lane = 0; lane < 4; ++lane)
      EXPECT_EQ(stages[k].listConnector[lane].get(), map.crossings[connectorGroup[k]][lane]);
  // A second layout by the same builder continues the island count, as the builder lives for
  // one level run and never resets it.
  EXPECT_EQ(builder->step(), 4);
}

TEST_F(MapGeneration, GetConnectorGivesTheLanesCrossingOutOfAnIsland) {
  MapManager* builder = NewBuilder();
  builder->mapRegister = Plan({"I", "Normal", "I", "Normal_Stair", "Elevator", "E"});
  builder->GenMap();
  const LaidMap map = Read(*builder);
  ConnectorManager& registry = *ConnectorManager::ins;
  for (int lane = 0; lane < 4; ++lane) {
    EXPECT_EQ(registry.GetConnector(0, lane), map.crossings[0][size_t(lane)]);
    EXPECT_EQ(registry.GetConnector(1, lane), map.crossings[1][size_t(lane)]);
  }
  EXPECT_EQ(registry.GetConnector(2, 0), nullptr) << "the end island has no way out";
  EXPECT_EQ(registry.GetConnector(-1, 0), nullptr);
  EXPECT_EQ(registry.GetConnector(0, 4), nullptr) << "no such lane";
}

TEST_F(MapGeneration, BoosterShowsBeforeTheWalkableKinds) {
  const std::map<BridgeType, bool> table = {
      {BridgeType::Normal, true},      {BridgeType::Ice, false},        {BridgeType::Normal_Stair, true},
      {BridgeType::Ice_Bridge, false}, {BridgeType::Lava, false},       {BridgeType::Elevator, false},
      {BridgeType::Ray, false},        {BridgeType::Ice_Auto, true},    {BridgeType::Normal_x2, true},
      {BridgeType::Ice_x2, false},     {BridgeType::Ice_Auto_x2, true}, {BridgeType(11), false},
      {BridgeType(-1), false},
  };
  for (const auto& [type, shows] : table)
    EXPECT_EQ(MapManager::CheckShowBooster({MapElementType::Bridge, type}), shows) << int(type);

  MapManager* builder = NewBuilder();
  builder->mapRegister = Plan({"I", "Normal", "I", "Lava", "I", "Ice", "I", "Normal_Stair", "E"});
  builder->GenMap();
  const bool expected[] = {true, false, false, true};
  for (size_t k = 0; k < 4; ++k) {
    const IsLandManager* island = builder->listIsland[k].get();
    ASSERT_TRUE(island->objBooster) << "every ordinary island template has a booster";
    EXPECT_EQ(island->objBooster->activeSelf(), expected[k]) << "island " << k;
  }
}

// The guide arrow stands 1.5 m before each of the player's connector crossings, 0.1 m up, and
// on no other lane and no ridden crossing.
TEST_F(MapGeneration, ArrowMarksThePlayersConnectors) {
  MapManager* builder = NewBuilder();
  builder->mapRegister = Plan({"I", "Normal", "Ray", "I", "Ice", "E"});
  builder->GenMap();
  const LaidMap map = Read(*builder);
  ASSERT_EQ(map.crossings.size(), 3u);
  auto arrows = [](Bridge* b) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* c : b->transform()->children())
      if (c->gameObject()->sourceTemplate() && c->gameObject()->sourceTemplate()->name() == "map/Arrow")
        out.push_back(c->gameObject());
    return out;
  };
  for (size_t g = 0; g < 3; ++g)
    for (size_t lane = 0; lane < 4; ++lane) {
      Bridge* b = map.crossings[g][lane];
      const auto found = arrows(b);
      const bool wanted = lane == 0 && g != 1;  // group 1 is the carriage
      ASSERT_EQ(found.size(), wanted ? 1u : 0u) << "group " << g << " lane " << lane;
      if (wanted) {
        const glm::vec3 p = b->transform()->position();
        EXPECT_TRUE(Near(found[0]->transform()->position(), {p.x, p.y + 0.1f, p.z - 1.5f}));
      }
    }
}

// Lanes take their colour from listMaterial (on ridden kinds their own classes decide which
// parts the lane paints).
TEST_F(MapGeneration, LanesArePaintedInTheirColour) {
  MapManager* builder = NewBuilder();
  builder->mapRegister = Plan({"I", "Normal", "I", "Lava", "E"});
  builder->GenMap();
  for (const auto& gap : Read(*builder).crossings)
    for (size_t lane = 0; lane < gap.size(); ++lane) {
      ASSERT_FALSE(gap[lane]->meshColor.empty());
      for (const auto& part : gap[lane]->meshColor) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->material, builder->listMaterial[lane]);
      }
    }
}

}  // namespace
}  // namespace kelvora::test
