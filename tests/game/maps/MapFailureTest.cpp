/*
 * Lays out maps from bad input and checks that GenMap reports each problem in the log and still
 * builds a usable map. The tests follow one pattern: set up a builder with a broken registry,
 * template list, plan or lane setting, open a log capture, generate, then compare the messages,
 * the islands and the connector stages. The stage numbering is what most of them guard, since
 * islands and connector gaps are matched by index. The capture has to be open before the step that
 * is expected to log.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include "tests/game/maps/MapFixture.h"

namespace kelvora::test {
namespace {

class MapFailure : public MapFixture {
 protected:
  // A registry of only the kinds given, each with the real template of its kind.
  void AddRegistry(const std::string& name, const std::string& rows) {
    // rows is pasted between the brackets of the data array, so it must be one or more JSON
    // objects separated by commas. A failed ASSERT in this helper returns only from the helper;
    // the calling test carries on.
    ASSERT_NE(world().AddTemplate(
                  name, R"({"name": "Registry", "components": [{"type": "BridgeData", "data": [)" + rows + "]}]}",
                  "test " + name),
              nullptr);
  }
};

// A kind without a template lays no crossing in any lane; its gap stays registered but empty,
// so racers stop at that island, and the rest of the map is still laid out.
TEST_F(MapFailure, KindWithoutTemplateLeavesItsGapEmpty) {
  AddRegistry("test/NormalOnly", R"({"type": "Normal", "obj": "crossings/Bridge_Normal"})");
  MapManager* builder = NewBuilder();
  builder->bridgeData = engine::TemplateRef("test/NormalOnly");
  // The islands get the indices 0 to 3, with the end island last. Lava is the gap between islands
  // 1 and 2, so it is entry 1 in connectorStage, while the log names it by the island it leads to,
  // stage 2.
  builder->mapRegister = Plan({"I", "Normal", "I", "Lava", "I", "Normal", "E"});
  engine::Log::Capture log;
  builder->GenMap();
  EXPECT_TRUE(log.contains("crossing type 4 (Lava) has no template in 'test/NormalOnly'")) << log.text();
  EXPECT_TRUE(log.contains("stage 2")) << log.text();

  const LaidMap map = Read(*builder);
  // The two I's in a row are islands 1 and 2 with no crossing object between them.
  EXPECT_EQ(map.order, "IBIIBI");
  ASSERT_EQ(builder->listIsland.size(), 4u);
  const auto& stages = ConnectorManager::ins->connectorStage;
  ASSERT_EQ(stages.size(), 3u);
  // The empty entry keeps the later gap at index 2. If it were left out, GetConnector(2, 0) would
  // find nothing and GetConnector(1, 0) would return the crossing that belongs to island 2.
  EXPECT_TRUE(stages[1].listConnector.empty());
  EXPECT_EQ(ConnectorManager::ins->GetConnector(1, 0), nullptr);
  EXPECT_NE(ConnectorManager::ins->GetConnector(2, 0), nullptr);
  // With no crossing, island 2 starts where island 1 ends.
  EXPECT_TRUE(
      Near(builder->listIsland[2]->transform()->position(), builder->listIsland[1]->posEnd->transform()->position()));
}

// Each case is one way for a Bridge entry to yield no crossing: a value outside the enum, a
// template that does not load, a kind missing from the registry, and a template lacking the
// component. All of them must still give both islands.
TEST_F(MapFailure, BadCrossingEntriesAreReportedAndSkipped) {
  struct Case {
    const char* what;
    std::string rows;
    BridgeType type;
    std::string message;
    bool registers;  // a connector kind keeps an (empty) gap entry
  };
  ASSERT_NE(world().AddTemplate("test/Plank", R"({"name": "Plank"})", "test plank"), nullptr);
  const Case cases[] = {
      {"a value outside the kinds", R"({"type": "Normal", "obj": "crossings/Bridge_Normal"})", BridgeType(42),
       "crossing type 42 (?) is no crossing kind", true},
      {"a template file that is missing", R"({"type": "Ice", "obj": "crossings/NoSuchCrossing"})", BridgeType::Ice,
       "has a template ('crossings/NoSuchCrossing') that does not load", true},
      {"a ridden kind without template", R"({"type": "Normal", "obj": "crossings/Bridge_Normal"})",
       BridgeType::Elevator, "crossing type 5 (Elevator) has no template", false},
      {"a template without a Bridge", R"({"type": "Normal", "obj": "test/Plank"})", BridgeType::Normal,
       "crossing template 'test/Plank' has no Bridge component", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name per case, test/Registry0 to test/Registry3, keeps each builder on the rows of its own
    // case.
    const std::string name = "test/Registry" + std::to_string(n++);
    AddRegistry(name, c.rows);
    MapManager* builder = NewBuilder();
    builder->bridgeData = engine::TemplateRef(name);
    // The plan is written out because Plan() takes kinds by name and so cannot produce the value
    // 42.
    builder->mapRegister = {{MapElementType::Island, BridgeType::Normal},
                            {MapElementType::Bridge, c.type},
                            {MapElementType::EndGame, BridgeType::Normal}};
    engine::Log::Capture log;
    builder->GenMap();
    EXPECT_TRUE(log.contains(c.message)) << log.text();
    EXPECT_EQ(builder->listIsland.size(), 2u);
    // The exact count also shows that no gap from an earlier case is left in the shared
    // ConnectorManager. The Elevator case expects 0 because ridden kinds are not registered as
    // connectors.
    EXPECT_EQ(ConnectorManager::ins->connectorStage.size(), c.registers ? 1u : 0u);
    EXPECT_EQ(ConnectorManager::ins->GetConnector(0, 0), nullptr);
    world().DestroyImmediate(builder->gameObject());
  }
}

// Island templates that do not load: another one stands in, or an empty island when none loads,
// so every plan island still has its stage.
TEST_F(MapFailure, MissingIslandTemplatesKeepTheStageNumbering) {
  // The only entry of objIsland fails to load, so no other island template can stand in, and the
  // end island is missing as well. This is the case where empty islands are needed.
  MapManager* builder = NewBuilder();
  builder->objIsland = {engine::TemplateRef("islands/NoSuchIsland")};
  builder->objEndgame = engine::TemplateRef("islands/NoSuchEnd");
  builder->mapRegister = Plan({"I", "Normal", "I", "Normal", "E"});
  engine::Log::Capture log;
  builder->GenMap();
  EXPECT_TRUE(log.contains("objIsland[0] ('islands/NoSuchIsland') does not load")) << log.text();
  EXPECT_TRUE(log.contains("objEndgame ('islands/NoSuchEnd') does not load")) << log.text();
  ASSERT_EQ(builder->listIsland.size(), 3u);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(builder->listIsland[k]->gameObject()->name(), "step_" + std::to_string(k));
  // Three islands have two gaps between them, the same as if the templates had loaded.
  EXPECT_EQ(ConnectorManager::ins->connectorStage.size(), 2u);

  // Here one of the two entries loads, so each ordinary island must come from Island_Wide,
  // whichever entry was chosen for it first.
  MapManager* mixed = NewBuilder();
  mixed->objIsland = {engine::TemplateRef("islands/NoSuchIsland"), engine::TemplateRef("islands/Island_Wide")};
  mixed->mapRegister = Plan({"I", "Normal", "I", "Normal", "I", "Normal", "I", "Normal", "E"});
  mixed->GenMap();
  // The bound k + 1 leaves out the last island, which is the end island and comes from objEndgame
  // instead of objIsland.
  for (size_t k = 0; k + 1 < mixed->listIsland.size(); ++k)
    EXPECT_EQ(mixed->listIsland[k]->gameObject()->sourceTemplate()->name(), "islands/Island_Wide");
}

// A map file naming a crossing kind that does not exist: the loader names the file and field,
// the entry keeps the default kind, and the map is laid out.
TEST_F(MapFailure, UnknownKindInAMapFileIsReportedAndTheMapLaysOut) {
  // The bad name is reported while the template is being added, before GenMap runs, so the capture
  // starts ahead of AddTemplate.
  engine::Log::Capture log;
  const engine::Template* t = world().AddTemplate("test/BadMap", R"({
    "template": "maps/MapBuilder", "name": "BadMap",
    "components": [{"type": "MapManager", "mapRegister": [
      {"typeElement": "Island"}, {"typeElement": "Bridge", "typeBridge": "Quicksand"}, {"typeElement": "EndGame"}]}]})",
                                                  "maps/BadMap.json");
  // The unknown kind is an error in one field only; the template itself must still be created.
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(log.contains("maps/BadMap.json")) << log.text();
  EXPECT_TRUE(log.contains("unknown member 'Quicksand'")) << log.text();
  MapManager* builder = world().Instantiate(*t)->GetComponent<MapManager>();
  builder->GenMap();
  EXPECT_EQ(builder->listIsland.size(), 2u);
  EXPECT_EQ(ConnectorManager::ins->connectorStage.size(), 1u);
}

// With one lane and one colour the two settings agree with each other. The colour message appears
// because the list is compared with the corrected count of 2 lanes, not with the configured 1.
TEST_F(MapFailure, BadLaneSettingsAreReportedWithASoundDefault) {
  MapManager* builder = NewBuilder();
  builder->numPlayer = 1;
  builder->listMaterial = {"Lane_Blue"};
  builder->mapRegister = Plan({"I", "Normal", "E"});
  engine::Log::Capture log;
  builder->GenMap();
  EXPECT_TRUE(log.contains("numPlayer is 1, needs at least 2 lanes; using 2")) << log.text();
  EXPECT_TRUE(log.contains("listMaterial has 1 lane colours for 2 lanes")) << log.text();
  // Read groups crossings by the builder's numPlayer, so one group of two shows that GenMap stored
  // the corrected value in the builder. Had numPlayer stayed 1, the same two crossings would be
  // read as two groups of one.
  const LaidMap map = Read(*builder);
  ASSERT_EQ(map.crossings.size(), 1u);
  EXPECT_EQ(map.crossings[0].size(), 2u);
}

// The plan stops at an Island with no EndGame after it. The index in the message counts from 0, so
// the third entry is mapRegister[2], and that island is still laid out as the second of two.
TEST_F(MapFailure, AnIslandAtTheEndOfAPlanIsReported) {
  MapManager* builder = NewBuilder();
  builder->mapRegister = Plan({"I", "Normal", "I"});
  engine::Log::Capture log;
  builder->GenMap();
  EXPECT_TRUE(log.contains("mapRegister[2] is an Island and the last entry")) << log.text();
  EXPECT_EQ(builder->listIsland.size(), 2u);
}

}  // namespace
}  // namespace kelvora::test
