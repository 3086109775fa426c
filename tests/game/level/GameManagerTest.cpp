/*
 * Boots the level controller on a headless engine and checks which map a stored level gets, how
 * unusable map, level or scene data is handled, and what the log and the trace say. Most tests
 * load a scene of application objects, then a main scene, and run frames until the controller
 * reports that its setup is done. The stored "Level" is the main input, so tests that choose a
 * level write it before the main scene loads. Results are read through the static `ins` pointers
 * and the objects they lead to.
 */
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "game/ads/AdsManager.h"
#include "game/level/GameManager.h"
#include "game/maps/ConnectorManager.h"
#include "game/maps/MapManager.h"
#include "game/screens/CanvasManager.h"

#include "tests/engine/store/TempFolder.h"

namespace kelvora::test {
namespace {

// The screen holder with the panels the level controller uses, and the ad and analytics
// fronts, kept across scene loads as the first scene keeps them.
const char* kAppObjects = R"({"name": "Loading", "objects": [
    {"name": "Canvas", "components": [{"type": "DontDestroy"},
       {"type": "CanvasManager", "panelHome": "PanelHome", "panelIngame": "PanelIngame", "panelEndGame": "PanelEndGame"}],
     "children": [{"name": "PanelHome"}, {"name": "PanelIngame", "active": false, "components": [{"type": "panelInGame"}]},
                  {"name": "PanelEndGame", "components": [{"type": "PanelEndGame"}]}]},
    {"name": "Ads", "components": [{"type": "DontDestroy"}, {"type": "AdsManager"}]},
    {"name": "Analytics", "components": [{"type": "DontDestroy"}, {"type": "AnalyticsManager"}]}]})";

// A level run on a headless engine whose settings live in memory: the application objects,
// then a main scene (the game's own, or one a test writes).
class Level : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own engine and
  // nothing stored by another one. The fixed seed makes runs repeatable.
  engine::Runtime rt{{.headless = true, .seed = 1, .assetsDir = engine::DefaultAssetsDir()}};
  engine::World& world() { return rt.world(); }

  // The game's main scene, run until the level is set up (or the frames run out).
  GameManager* Boot(int frames = 20) { return BootIn(rt, frames); }
  // Static and given its engine, so that a test can boot several engines in a loop instead of
  // using `rt`. The load is checked with EXPECT because ASSERT macros only compile in functions
  // that return void.
  static GameManager* BootIn(engine::Runtime& run, int frames = 20) {
    EXPECT_TRUE(run.world().LoadSceneFromJson("Loading", kAppObjects));
    run.world().LoadScene("Main");
    return RunUntilSetUp(run, frames);
  }
  // A main scene of the test's own after the application objects.
  GameManager* BootScene(const std::string& json, int frames = 10) {
    EXPECT_TRUE(world().LoadSceneFromJson("Loading", kAppObjects));
    // Gives the application objects a frame of their own before the main scene is loaded on top of
    // them.
    rt.Frame();
    EXPECT_TRUE(world().LoadSceneFromJson("Main", json));
    return RunUntilSetUp(rt, frames);
  }
  // Returns whatever controller there is, ready or not, and null if there is none, so callers must
  // check both the pointer and `isSetupDone`. The frame runs before the check: with a positive
  // count at least one frame passes, even if `ins` already points at a ready controller.
  static GameManager* RunUntilSetUp(engine::Runtime& run, int frames) {
    for (int i = 0; i < frames; ++i) {
      run.Frame();
      if (GameManager::ins && GameManager::ins->isSetupDone) break;
    }
    return GameManager::ins.get();
  }
  // Reads the plan from the template itself, without placing a map in the scene, to serve as the
  // expected value. A template that does not load gives an empty plan; one that loads must have a
  // MapManager on its root, since the component is used unchecked.
  static std::vector<MapInfo> PlanOf(const std::string& mapTemplate) {
    const engine::Template* t = engine::World::Current()->LoadTemplate(mapTemplate);
    return t ? t->prototype()->GetComponent<MapManager>()->mapRegister : std::vector<MapInfo>{};
  }
  // The bridge type counts only for Bridge entries. Two Bridge entries with different `typeBridge`
  // make the plans differ, while two entries of the same other kind match whatever their
  // `typeBridge` holds.
  static bool SamePlan(const std::vector<MapInfo>& a, const std::vector<MapInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].typeElement != b[i].typeElement ||
          (a[i].typeElement == MapElementType::Bridge && a[i].typeBridge != b[i].typeBridge))
        return false;
    return true;
  }
};

// A main scene of its own: the connector registry, the scene's builder and a level controller
// with the given fields; no racers.
std::string LevelScene(const std::string& gameFields) {
  // `gameFields` is pasted straight after the value of "mapGen", so it must be empty or begin with
  // a comma, as in `, "listMap": ["maps/Map_0"]`. Otherwise the scene is not valid JSON.
  return R"({"name": "Main", "objects": [
    {"name": "ConnectorManager", "components": [{"type": "ConnectorManager"}]},
    {"name": "MapGen", "template": "maps/MapBuilder"},
    {"name": "MapParent"},
    {"name": "GameManager", "components": [{"type": "GameManager", "mapParent": "/MapParent", "mapGen": "/MapGen")" +
         gameFields + R"(}]}]})";
}

TEST_F(Level, HandBuiltLevelsLayOutTheirMap) {
  for (int level = -1; level < 5; ++level) {  // -1: nothing stored
    SCOPED_TRACE("stored level " + std::to_string(level));
    // Each level gets a fresh engine, so no setting or scene carries over from the pass before.
    // Adding 10 keeps the seed positive before the unsigned cast: level -1 gives 9.
    engine::Runtime run({.headless = true, .seed = uint64_t(level + 10), .assetsDir = engine::DefaultAssetsDir()});
    if (level >= 0) run.settings().SetInt("Level", level);
    GameManager* game = BootIn(run);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isSetupDone);
    // With nothing stored the first level is expected, so -1 becomes index 0 and shares its
    // expectations with stored level 0.
    const int index = std::max(level, 0);
    EXPECT_EQ(game->level, index);
    MapManager* map = MapManager::ins.get();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->isGenerated());
    EXPECT_EQ(map->gameObject()->name(), "Map_" + std::to_string(index));
    EXPECT_EQ(map->transform()->parent(), game->mapParent->transform());
    // Compares the placed map with its own template, so editing a shipped map's plan does not
    // break the test, but choosing the wrong map does.
    EXPECT_TRUE(SamePlan(map->mapRegister, PlanOf("maps/Map_" + std::to_string(index))));
    EXPECT_FALSE(map->listIsland.empty());
    EXPECT_EQ(game->mapGen->listIsland.size(), 0u) << "the generator lays out nothing";
  }
}

TEST_F(Level, FromLevelFiveTheMapIsGenerated) {
  // Index 5 is the first one after the hand-built 0 to 4; 6 and 41 check that generation goes on
  // beyond it.
  for (int level : {5, 6, 41}) {
    SCOPED_TRACE(level);
    engine::Runtime run({.headless = true, .seed = uint64_t(level), .assetsDir = engine::DefaultAssetsDir()});
    run.settings().SetInt("Level", level);
    GameManager* game = BootIn(run);
    ASSERT_TRUE(game && game->isSetupDone);
    // The scene's own builder acts as the map here, so nothing is placed under `mapParent`, which
    // stays without children.
    EXPECT_EQ(MapManager::ins.get(), game->mapGen.get());
    EXPECT_TRUE(game->mapGen->isGenerated());
    EXPECT_GE(game->mapGen->listIsland.size(), 6u);
    EXPECT_EQ(game->mapParent->transform()->childCount(), 0);
  }
}

TEST_F(Level, SetupHandsOutBotLanesInOrder) {
  GameManager* game = BootScene(LevelScene(R"(, "listMap": ["maps/Map_0"])"));
  ASSERT_TRUE(game && game->isSetupDone);
  EXPECT_FALSE(game->isGamePlaying);
  // The scene has no racers, so nobody has taken a number yet. Each GetIdChar call hands out the
  // current number and moves on, giving 1, 2, 3, and another Setup starts again at 1.
  EXPECT_EQ(game->idChar, 1);
  EXPECT_EQ(game->GetIdChar(), 1);
  EXPECT_EQ(game->GetIdChar(), 2);
  EXPECT_EQ(game->GetIdChar(), 3);
  game->Setup();
  EXPECT_EQ(game->GetIdChar(), 1);
}

TEST_F(Level, StartGameLogsTheLevelStartAndOpensTheOverlay) {
  // Levels are stored from 0 but named from 1, so index 4 must be logged as `start_level_005`.
  rt.settings().SetInt("Level", 4);
  GameManager* game = BootScene(LevelScene(R"(, "listMap": ["maps/Map_0"])"));
  ASSERT_TRUE(game && game->isSetupDone);
  CanvasManager* canvas = CanvasManager::ins.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->panelIngame->gameObject()->activeSelf());
  // Capturing starts after setup, so the event found below must come from StartGame and not from
  // loading the level.
  engine::Log::Capture log;
  game->StartGame();
  EXPECT_TRUE(log.contains("start_level_005")) << log.text();
  EXPECT_TRUE(game->isGamePlaying);
  EXPECT_TRUE(canvas->panelIngame->gameObject()->activeSelf());
  EXPECT_FALSE(canvas->panelHome->activeSelf());

  game->SetEndGame(2, nullptr);
  EXPECT_FALSE(canvas->panelIngame->gameObject()->activeSelf());
}

TEST_F(Level, LevelStartEventNamesUseThreeDigits) {
  // The number is the index plus one, padded with zeros to three digits. The rows sit on both
  // sides of each change in digit count: 8 gives 009 and 9 gives 010, 98 gives 099 and 99 gives
  // 100.
  const std::pair<int, const char*> table[] = {{0, "start_level_001"},
                                               {8, "start_level_009"},
                                               {9, "start_level_010"},
                                               {98, "start_level_099"},
                                               {99, "start_level_100"}};
  for (const auto& [level, name] : table) EXPECT_EQ(GameManager::StartLevelEventName(level), name);
}

// A stored level that is not a level index is reported and played as a sound one: negative or
// of another kind as the first level, past the last level as the last, so `level + 1` never
// overflows into the level names or the bots' speed.
TEST_F(Level, AStoredLevelThatIsNoLevelIndexIsReportedAndPlaysASoundOne) {
  // `store` writes the bad value, `level` is the index that must be read back, and `says` is a
  // piece of the expected log message.
  struct Case {
    std::function<void(engine::SettingsStore&)> store;
    int level;
    const char* says;
  };
  const Case cases[] = {
      {[](engine::SettingsStore& s) { s.SetInt("Level", -3); }, 0, "stored \"Level\" is -3"},
      {[](engine::SettingsStore& s) { s.SetString("Level", "seven"); }, 0,
       "stored \"Level\" is \"seven\", not a whole number"},
      {[](engine::SettingsStore& s) { s.SetFloat("Level", 2.5f); }, 0, "stored \"Level\" is 2.5"},
      {[](engine::SettingsStore& s) { s.SetInt("Level", 2147483647); }, GameManager::kMaxLevel, "past the last level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Removes the previous case's value first, since the cases store different kinds under the
    // same key.
    rt.settings().DeleteKey("Level");
    c.store(rt.settings());
    engine::Log::Capture log;
    EXPECT_EQ(GameManager::ReadStoredLevel(), c.level);
    EXPECT_TRUE(log.contains(c.says)) << log.text();
    // A minus sign would show that a negative index reached the name: -3 unchanged would be
    // numbered -2.
    EXPECT_EQ(GameManager::StartLevelEventName(GameManager::ReadStoredLevel()).find('-'), std::string::npos);
  }
  // The cases above call the reader alone; this part checks that a whole boot uses the corrected
  // index too, for both the level and its map.
  rt.settings().SetInt("Level", -3);
  GameManager* game = Boot();
  ASSERT_TRUE(game && game->isSetupDone);
  EXPECT_EQ(game->level, 0);
  EXPECT_EQ(MapManager::ins->gameObject()->name(), "Map_0");
}

// Without the screen holder (the main scene on its own) the map is laid out, but the level
// keeps waiting and never becomes ready.
TEST_F(Level, WithoutTheScreenHolderTheLevelKeepsWaiting) {
  world().LoadScene("Main");
  // The loop cannot stop early here because the flag never rises, so all 30 frames run, more than
  // the 20 a normal boot is allowed.
  GameManager* game = RunUntilSetUp(rt, 30);
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->isSetupDone);
  ASSERT_TRUE(MapManager::ins);
  EXPECT_FALSE(MapManager::ins->listIsland.empty());
}

TEST_F(Level, TheTestMapHookBuildsNoMap) {
  ASSERT_TRUE(world().LoadSceneFromJson("Loading", kAppObjects));
  rt.Frame();
  // Set between the two loads: the AdsManager is kept across scene loads, so the flag is already
  // up when the main scene's controller sets itself up.
  AdsManager::Instance->IS_TEST_MAP = true;
  ASSERT_TRUE(world().LoadSceneFromJson("Main", LevelScene(R"(, "listMap": ["maps/Map_0"])")));
  GameManager* game = RunUntilSetUp(rt, 10);
  ASSERT_TRUE(game && game->isSetupDone);
  EXPECT_EQ(game->mapParent->transform()->childCount(), 0);
  EXPECT_TRUE(game->mapGen->listIsland.empty());
}

// A hand-built map that cannot be used is reported, and the level gets a generated map instead.
TEST_F(Level, AnUnusableHandBuiltMapFallsBackToAGeneratedOne) {
  EXPECT_EQ(world().AddTemplate("test/Broken", "{ not json", "maps/Broken.json"), nullptr);
  // Three ways for an entry to fail: a name that is not known, a template whose JSON does not
  // parse, and one that loads but is no map. The first two share a message; the third has its own.
  const std::pair<const char*, const char*> cases[] = {
      {"maps/NoSuchMap", "listMap[0] ('maps/NoSuchMap') does not load"},
      {"test/Broken", "listMap[0] ('test/Broken') does not load"},
      {"fx/Smoke", "listMap[0] ('fx/Smoke') has no MapManager on its root"},
  };
  for (const auto& [entry, message] : cases) {
    SCOPED_TRACE(entry);
    engine::Log::Capture log;
    GameManager* game = BootScene(LevelScene(std::string(R"(, "listMap": [")") + entry + "\"]"));
    ASSERT_TRUE(game && game->isSetupDone);
    EXPECT_TRUE(log.contains(message)) << log.text();
    EXPECT_TRUE(game->mapGen->isGenerated());
    EXPECT_FALSE(game->mapGen->listIsland.empty());
  }
  engine::Log::Capture log;
  // With no extra fields there is no list at all, which is reported by a message of its own rather
  // than one naming an entry such as `listMap[0]`.
  GameManager* game = BootScene(LevelScene(""));
  ASSERT_TRUE(game && game->isSetupDone);
  EXPECT_TRUE(log.contains("listMap holds no hand-built map")) << log.text();
}

// A scene that puts the level controller inside the object its map is built under is reported;
// the level still sets up, and the controller is not destroyed with the map parent's children.
TEST_F(Level, AMapParentHoldingTheControllerIsReportedNotCleared) {
  const std::string game =
      R"({"name": "GameManager", "components": [{"type": "GameManager", "mapParent": "/MapParent", "mapGen": "/MapGen", "listMap": [%MAP%]}]})";
  // Builds both bad layouts. With `underParent` the controller is a child of MapParent and the
  // builder comes from its template; without it the builder is written out in the scene so that
  // the controller can be its child. An empty `listMap` leaves `[]`, which calls for a generated
  // map.
  auto scene = [&](const std::string& listMap, bool underParent) {
    std::string g = game;
    g.replace(g.find("%MAP%"), 5, listMap);
    const std::string parent =
        underParent ? R"({"name": "MapParent", "children": [)" + g + "]}" : R"({"name": "MapParent"})";
    const std::string builder =
        underParent
            ? R"({"name": "MapGen", "template": "maps/MapBuilder"})"
            : R"({"name": "MapGen", "components": [{"type": "MapManager", "connectorManager": "/ConnectorManager"}], "children": [)" +
                  g + "]}";
    return R"({"name": "Main", "objects": [{"name": "ConnectorManager", "components": [{"type": "ConnectorManager"}]}, )" +
           builder + ", " + parent + "]}";
  };
  const struct {
    const char* name;
    std::string json;
    const char* message;
  } cases[] = {
      {"hand-built map, controller under the map parent", scene(R"("maps/Map_0")", true),
       "mapParent ('MapParent') holds the GameManager itself; the hand-built map is placed at the scene root"},
      {"generated map, controller under the map builder", scene("", false),
       "mapGen ('MapGen') holds the GameManager itself; level index 0 has no map"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::Capture log;
    GameManager* game = BootScene(c.json);
    ASSERT_NE(game, nullptr);
    // Setup must finish in both cases, even in the second, where the level ends up with no map.
    EXPECT_TRUE(game->isSetupDone);
    EXPECT_TRUE(log.contains(c.message)) << log.text();
  }
}

// The trace gets the map as laid out and the race start.
TEST_F(Level, TheTraceRecordsTheMapAndTheRaceStart) {
  engine::test::TempFolder folder;
  const std::string path = folder.path("trace.jsonl");
  // Opened before the boot, because the map record is written while the level sets up.
  ASSERT_TRUE(engine::Trace::Open(path));
  rt.settings().SetInt("Level", 3);
  GameManager* game = Boot();
  ASSERT_TRUE(game && game->isSetupDone);
  game->StartGame();
  const MapManager& map = *MapManager::ins;
  // Closed before the file is read back, so that the records are all written out. `map` still
  // refers to the live map, which the records are compared with.
  engine::Trace::Close();

  std::ifstream in(path);
  std::string line;
  // Both stay null unless a matching record is found, which the checks below rely on. If a kind
  // occurs more than once, the last record is kept.
  nlohmann::json mapRecord, start;
  while (std::getline(in, line)) {
    auto j = nlohmann::json::parse(line);
    if (j["ev"] == "map") mapRecord = j;
    if (j["ev"] == "race_start") start = j;
  }
  ASSERT_FALSE(mapRecord.is_null());
  EXPECT_EQ(mapRecord["level"], 3);
  EXPECT_EQ(mapRecord["hand_built"], true);
  EXPECT_EQ(mapRecord["numPlayer"], 4);
  EXPECT_EQ(mapRecord["randomPos"], map.randomPos);
  ASSERT_EQ(mapRecord["plan"].size(), map.mapRegister.size());
  size_t crossings = 0;
  for (size_t i = 0; i < map.mapRegister.size(); ++i) {
    const auto& entry = mapRecord["plan"][i];
    if (map.mapRegister[i].typeElement == MapElementType::Bridge) {
      EXPECT_EQ(entry[0], "Bridge");
      EXPECT_EQ(entry[1], BridgeTypeName(map.mapRegister[i].typeBridge));
      ++crossings;
    } else {
      EXPECT_TRUE(entry[1].is_null());
    }
  }
  ASSERT_EQ(mapRecord["islands"].size(), map.listIsland.size());
  EXPECT_EQ(mapRecord["islands"][0]["name"], "step_0");
  EXPECT_EQ(mapRecord["islands"][0]["pos"], nlohmann::json::parse("[0, 0, -4.5]"));
  // Each Bridge entry in the plan stands for four bridges, one per lane, to match `numPlayer`: a
  // plan with 2 crossings gives 8 bridge records.
  ASSERT_EQ(mapRecord["bridges"].size(), crossings * 4);
  const auto& first = mapRecord["bridges"][0];
  EXPECT_EQ(first["name"], "Bridge_1_Player_0");
  EXPECT_EQ(first["lane"], 0);
  EXPECT_EQ(first["stepNext"], 1);
  // The first bridge belongs to plan entry 1, the number in its name, so its type is compared with
  // that entry and not with entry 0.
  EXPECT_EQ(first["type"], BridgeTypeName(map.mapRegister[1].typeBridge));
  ASSERT_FALSE(start.is_null());
  EXPECT_EQ(start["level"], 3);
}

}  // namespace
}  // namespace kelvora::test
