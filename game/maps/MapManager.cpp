/*
 * Lays a map out in one pass over mapRegister, with _lastPosition as the cursor: an element reads
 * its start there and moves it to its end. AutoGenMap only writes a plan and hands it to GenMap,
 * which draws the lane order, clears the old map, spawns the entries in plan order and writes a
 * trace record. The lane order must be drawn before the first crossing, since lane positions
 * depend on randomPos. A template that fails to load is logged and then replaced or left out, so
 * the rest of the map is still laid.
 */
#include "game/maps/MapManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/scene/World.h"

#include "game/foundation/GameHelper.h"
#include "game/level/GameManager.h"
#include "game/maps/BridgeData.h"

namespace kelvora {

ENGINE_COMPONENT(MapManager);

namespace {

const std::string kNoMaterial;

std::string Where(const engine::Component& c) { return "MapManager on '" + c.gameObject()->name() + "'"; }

// The pose a template instance gets below `parent` at a world position: the template's own
// rotation, turned with its new parent.
glm::quat InstanceRotation(const engine::Template& t, const engine::Transform* parent) {
  return parent->rotation() * t.prototype()->transform()->localRotation();
}

void AppendVec3(std::string& out, const glm::vec3& p) { engine::Trace::AppendVec3(out, p.x, p.y, p.z); }

}  // namespace

// ------------------------------------------------------------------ lanes

void MapManager::RandomIndx() { randomPos = engine::Random::Global().Range(1, 2); }

// Swaps slots 0 and randomPos and leaves the others alone. With randomPos 2, lanes 0, 1, 2, 3 get
// slots 2, 1, 0, 3.
int MapManager::LaneSlot(int lane) const {
  if (lane == 0) return randomPos;
  if (lane == randomPos) return 0;
  return lane;
}

float MapManager::LaneX(int lane) const {
  // Four lanes have three gaps of 13.5 / 3 = 4.5 m, so slots 0 to 3 lie at x = -6.75, -2.25, 2.25
  // and 6.75. The fallback to 1 avoids a division by zero for a single lane.
  const int gaps = numPlayer > 1 ? numPlayer - 1 : 1;
  return maxSizeX / float(gaps) * float(LaneSlot(lane)) - maxSizeX * 0.5f;
}

glm::vec3 MapManager::GetBridgePos(int id, const glm::vec3& pos) const { return {LaneX(id), pos.y, pos.z}; }

bool MapManager::CheckShowBooster(const MapInfo& info) {
  // Bit k set for the kinds with value k after which an island shows its booster:
  // Normal, Normal_Stair, Ice_Auto, Normal_x2, Ice_Auto_x2.
  constexpr unsigned kShowMask = 1413;
  // 1413 is 1024 + 256 + 128 + 4 + 1, so bits 0, 2, 7, 8 and 10 are set: value 2 passes, value 3
  // doesn't. The range test comes first because shifting by a negative or too large count is
  // undefined.
  const int v = int(info.typeBridge);
  return v >= 0 && v < kBridgeTypeCount && ((kShowMask >> v) & 1u) != 0;
}

// ------------------------------------------------------------------ plans

void MapManager::AutoGenMap() {
  engine::Random& random = engine::Random::Global();
  mapRegister.clear();
  // Gives a plan of 11 to 22 entries: 5 to 7 islands, each followed by one or two crossings, then
  // the end island.
  const int islands = random.Range(5, 7);
  for (int i = 0; i < islands; ++i) {
    mapRegister.push_back({MapElementType::Island, BridgeType::Normal});
    const BridgeType b = GameHelper::ToEnum<BridgeType>(random.Range(0, 5));
    if (b == BridgeType::Ice_Bridge || b == BridgeType::Elevator) {
      // A slide or an elevator is reached over a snow-filled crossing in the same gap; Stair and
      // Lava come up twice as often as Normal and Ice here.
      int c = random.Range(0, 5);
      // The six draws become 0, 1, 2, 2, 4, 4. This crossing is pushed before `b`, so it is the
      // entry after the island and decides the booster.
      if (c == 5) c = 4;
      if (c == 3) c = 2;
      mapRegister.push_back({MapElementType::Bridge, GameHelper::ToEnum<BridgeType>(c)});
    }
    mapRegister.push_back({MapElementType::Bridge, b});
  }
  mapRegister.push_back({MapElementType::EndGame, BridgeType::Normal});
  _planDrawn = true;
  GenMap();
}

void MapManager::GenMap() {
  // Reads and resets the flag in one step, so a later direct GenMap call counts as hand-built even
  // if mapRegister still holds a drawn plan.
  _isGenerated = std::exchange(_planDrawn, false);
  if (numPlayer < 2) {
    engine::Log::Error(Where(*this) + ": numPlayer is " + std::to_string(numPlayer) +
                       ", needs at least 2 lanes; using 2");
    numPlayer = 2;
  }
  if (int(listMaterial.size()) < numPlayer)
    engine::Log::Error(Where(*this) + ": listMaterial has " + std::to_string(listMaterial.size()) +
                       " lane colours for " + std::to_string(numPlayer) +
                       " lanes; the lanes without one keep the template's colour");
  _laidBridges.clear();
  RandomIndx();
  ClearMap();
  for (size_t i = 0; i < mapRegister.size(); ++i) {
    const MapInfo& info = mapRegister[i];
    switch (info.typeElement) {
      case MapElementType::Bridge: SpawnBridge(info.typeBridge, _step); break;
      case MapElementType::Island: {
        bool booster = false;
        // The next entry's typeBridge is read whatever its typeElement, so an EndGame entry right
        // after an island also decides the booster.
        if (i + 1 < mapRegister.size()) {
          booster = CheckShowBooster(mapRegister[i + 1]);
        } else {
          engine::Log::Error(Where(*this) + ": mapRegister[" + std::to_string(i) +
                             "] is an Island and the last entry; a plan ends with EndGame");
        }
        SpawnIsland(false, booster);
        break;
      }
      // Takes EndGame and also any value outside the enum.
      default: SpawnIsland(true, false); break;
    }
  }
  WriteMapRecord();
}

// Empties the lists that refer to the old map, removes its objects and puts the cursor back at the
// start. mapRegister is kept because GenMap reads it next; _step goes on counting.
void MapManager::ClearMap() {
  if (ConnectorManager* connectors = Connectors()) connectors->connectorStage.clear();
  listIsland.clear();
  GameHelper::RemoveAllChildOnEditor(transform());
  _lastPosition = kStartPosition;
}

// ------------------------------------------------------------------ elements

const engine::Template* MapManager::PickIsland() {
  if (objIsland.empty()) {
    engine::Log::Error(Where(*this) + ": objIsland is empty; an empty island stands in");
    return nullptr;
  }
  const size_t r = size_t(engine::Random::Global().Range(0, int(objIsland.size()) - 1));
  if (const engine::Template* t = objIsland[r].get()) return t;
  engine::Log::Error(Where(*this) + ": objIsland[" + std::to_string(r) + "] ('" + objIsland[r].name() +
                     "') does not load; using another island");
  // Takes the first loadable template in list order, not another random one.
  for (const engine::TemplateRef& other : objIsland)
    if (const engine::Template* t = other.get()) return t;
  return nullptr;
}

void MapManager::SpawnIsland(bool isEndGame, bool isShowBooster) {
  engine::World& world = gameObject()->world();
  const engine::Template* source = nullptr;
  if (isEndGame) {
    source = objEndgame.get();
    if (!source)
      engine::Log::Error(Where(*this) + ": objEndgame ('" + objEndgame.name() +
                         "') does not load; an empty end island stands in");
  } else {
    source = PickIsland();
  }

  // After a crossing the cursor still has the last lane's x, so only y and z are taken and the
  // island stays centred.
  const glm::vec3 at(0, _lastPosition.y, _lastPosition.z);
  engine::GameObject* island = nullptr;
  if (source) {
    island = world.Instantiate(*source, at, InstanceRotation(*source, transform()), transform());
  } else {
    // Keeps the stage numbering whole: every plan island has its listIsland entry.
    island = world.CreateObject("island", transform());
    island->transform()->setPosition(at);
  }
  island->setName("step_" + std::to_string(_step));
  ++_step;
  _lastPosition.x = 0;

  IsLandManager* manager = island->GetComponent<IsLandManager>();
  if (!manager) {
    if (source)
      engine::Log::Error(Where(*this) + ": island template '" + source->name() +
                         "' has no IsLandManager on its root; it gets an empty one");
    manager = island->AddComponent<IsLandManager>();
  }
  // The cursor moves to the exit, from which a crossing takes y and z but its own lane's x. For
  // the end island it stays at the start.
  if (!isEndGame) {
    if (manager->posEnd) {
      _lastPosition = manager->posEnd->transform()->position();
    } else if (source) {
      engine::Log::Error(Where(*this) + ": island template '" + source->name() +
                         "' has no posEnd; the next element starts where this island starts");
    }
  }
  listIsland.emplace_back(manager);
  if (!isEndGame) manager->ShowBooster(isShowBooster);
}

void MapManager::SpawnBridge(BridgeType type, int step) {
  const bool connector = IsConnectorType(type);
  ConnectorManager* connectors = Connectors();
  ConnectorRegister* lanes = nullptr;
  if (connector && connectors) {
    // Pushed before the template is looked up, so a connector crossing without a template still
    // takes its entry and later entries keep their index. The `lanes` pointer holds only while
    // connectorStage doesn't grow, so add no entry before the lane loop ends.
    connectors->connectorStage.emplace_back();
    lanes = &connectors->connectorStage.back();
    lanes->listConnector.reserve(size_t(numPlayer));
  }

  const BridgeData* registry = Registry();
  const int value = int(type);
  const engine::Template* source =
      registry && value >= 0 && value < kBridgeTypeCount ? registry->GetBridge(type) : nullptr;
  if (!source) {
    // No crossing in any lane: racers of this level stop at the island before the gap.
    std::string why;
    if (value < 0 || value >= kBridgeTypeCount)
      why = "is no crossing kind";
    else if (!registry)
      why = "has no crossing registry to look up";
    else if (const BridgeRegister* row = registry->Find(type))
      why = "has a template ('" + row->obj.name() + "') that does not load";
    else
      why = "has no template in '" + bridgeData.name() + "'";
    engine::Log::Error(Where(*this) + ": crossing type " + std::to_string(value) + " (" + BridgeTypeName(type) + ") " +
                       why + "; the gap before stage " + std::to_string(step) + " has no crossing");
    // The cursor hasn't moved, so the next element starts where this crossing would have started.
    return;
  }

  engine::World& world = gameObject()->world();
  const glm::quat rotation = InstanceRotation(*source, transform());
  // All lanes use the same template, so these flags limit each message to one per crossing.
  bool reportedMissing = false;
  bool reportedMismatch = false;
  for (int i = 0; i < numPlayer; ++i) {
    const glm::vec3 at = GetBridgePos(i, _lastPosition);
    engine::GameObject* instance = world.Instantiate(*source, at, rotation, transform());
    instance->setName("Bridge_" + std::to_string(_step) + "_Player_" + std::to_string(i));
    Bridge* bridge = instance->GetComponent<Bridge>();
    if (!bridge) {
      if (!std::exchange(reportedMissing, true))
        engine::Log::Error(Where(*this) + ": crossing template '" + source->name() +
                           "' has no Bridge component on its root; its lanes are not connected");
      continue;
    }
    // A lane without a colour (reported by GenMap) passes an empty name: the parts keep theirs.
    if (bridge->type != type && !std::exchange(reportedMismatch, true))
      engine::Log::Warning(Where(*this) + ": crossing template '" + source->name() + "' says it is " +
                           BridgeTypeName(bridge->type) + " but is registered as " + BridgeTypeName(type));
    const std::string& material = size_t(i) < listMaterial.size() ? listMaterial[size_t(i)] : kNoMaterial;
    if (connector) {
      if (lanes) lanes->listConnector.emplace_back(bridge);
      // Connectors pass -1 in place of a lane number; their lane is still stored in idCharacter
      // below, which GetConnector matches on.
      bridge->SetupColor(material, -1);
    } else {
      bridge->SetupColor(material, i);
    }
    // GenMap passes _step, already raised past the island before the gap: after step_0 it is 1,
    // the number of the island this crossing leads to.
    bridge->stepNext = step;
    bridge->idCharacter = i;
    // Only the last lane moves the cursor, because the lanes before it still read the old value
    // for their start. If its instance has no Bridge, the `continue` above skips this and the
    // cursor stays put.
    if (i == numPlayer - 1) {
      if (bridge->endPos)
        _lastPosition = bridge->endPos->transform()->position();
      else
        engine::Log::Error(Where(*this) + ": crossing template '" + source->name() +
                           "' has no endPos; the next element starts where this crossing starts");
    }
    if (connector && i == 0) SpawnArrow(instance);
    _laidBridges.emplace_back(bridge, type);
  }
}

void MapManager::SpawnArrow(engine::GameObject* trans) {
  if (!trans) return;
  const engine::Template* source = objArrow.get();
  if (!source) {
    engine::Log::Error(Where(*this) + ": objArrow ('" + objArrow.name() + "') does not load; no guide arrow");
    return;
  }
  // The arrow sits 0.1 above the crossing's position and 1.5 before it along z. As a child of the
  // crossing it goes away with it when the map is cleared.
  const glm::vec3 p = trans->transform()->position();
  gameObject()->world().Instantiate(*source, {p.x, p.y + 0.1f, p.z - 1.5f},
                                    InstanceRotation(*source, trans->transform()), trans->transform());
}

// ------------------------------------------------------------------ helpers

const BridgeData* MapManager::Registry() {
  // Reads the component from the template's prototype, so no registry object is created in the
  // world.
  const engine::Template* t = bridgeData.get();
  const BridgeData* registry = t ? t->prototype()->GetComponent<BridgeData>() : nullptr;
  if (!registry)
    engine::Log::Error(Where(*this) + ": bridgeData ('" + bridgeData.name() +
                       (t ? "') has no BridgeData component on its root" : "') does not load"));
  return registry;
}

ConnectorManager* MapManager::Connectors() {
  // The Ref tests false when unset or when its object is gone, so the live registry is then taken
  // and kept for later calls.
  if (!connectorManager) connectorManager = ConnectorManager::ins;
  ConnectorManager* connectors = connectorManager.get();
  if (!connectors) {
    engine::Log::Error(Where(*this) +
                       ": no connectorManager and no live ConnectorManager; "
                       "crossings are laid out but not registered");
  } else if (connectors->transform()->IsChildOf(transform())) {
    engine::Log::Error(Where(*this) +
                       ": connectorManager sits below the map builder, whose "
                       "children are cleared with every map; it must live elsewhere");
  }
  // A registry below the builder is only reported; it is still returned and filled.
  return connectors;
}

void MapManager::WriteMapRecord() const {
  // Leaves before any text is built when tracing is off.
  if (!engine::Trace::enabled()) return;
  std::string plan = "[";
  for (size_t i = 0; i < mapRegister.size(); ++i) {
    const MapInfo& info = mapRegister[i];
    if (i) plan += ',';
    plan += '[';
    const int element = int(info.typeElement);
    const auto& names = engine::EnumNames<MapElementType>::names;
    engine::Trace::AppendString(plan, element >= 0 && element < int(names.size()) ? names[size_t(element)] : "?");
    plan += ',';
    if (info.typeElement == MapElementType::Bridge)
      engine::Trace::AppendString(plan, BridgeTypeName(info.typeBridge));
    else
      plan += "null";
    plan += ']';
  }
  plan += ']';

  std::string islands = "[";
  for (size_t k = 0; k < listIsland.size(); ++k) {
    const IsLandManager* island = listIsland[k].get();
    if (!island) continue;
    // Tests the text and not k, since a skipped null entry at the front would otherwise leave a
    // leading comma. The stage written is still the index in listIsland.
    if (islands.size() > 1) islands += ',';
    islands += "{\"stage\":" + std::to_string(k) + ",\"name\":";
    engine::Trace::AppendString(islands, island->gameObject()->name());
    islands += ",\"pos\":";
    AppendVec3(islands, island->transform()->position());
    islands += '}';
  }
  islands += ']';

  std::string bridges = "[";
  // Writes the kind the plan asked for, which may differ from the template's own bridge->type.
  for (const auto& [ref, type] : _laidBridges) {
    const Bridge* bridge = ref.get();
    if (!bridge) continue;
    if (bridges.size() > 1) bridges += ',';
    bridges += "{\"name\":";
    engine::Trace::AppendString(bridges, bridge->gameObject()->name());
    bridges += ",\"type\":";
    engine::Trace::AppendString(bridges, BridgeTypeName(type));
    bridges += ",\"lane\":" + std::to_string(bridge->idCharacter) +
               ",\"stepNext\":" + std::to_string(bridge->stepNext) + ",\"pos\":";
    AppendVec3(bridges, bridge->transform()->position());
    bridges += '}';
  }
  bridges += ']';

  const GameManager* game = GameManager::ins.get();
  engine::Trace::Begin("map")
      .Int("level", game ? game->level : -1)
      .Bool("hand_built", !_isGenerated)
      .Int("numPlayer", numPlayer)
      .Int("randomPos", randomPos)
      .Raw("plan", plan)
      .Raw("islands", islands)
      .Raw("bridges", bridges);
}

}  // namespace kelvora
